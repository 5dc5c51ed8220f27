/*
 * Passes Box2D's begun contacts through a stored function pointer to Physics2D::Impl, which queues
 * them for Dispatch.
 */
#include "engine/physics/ContactBegins.h"

namespace engine {

void ContactBegins::BeginContact(b2Contact* contact) {
  handler_(context_, contact);
}

}  // namespace engine
