#pragma once
// Box2D's contact listener for the physics world: hands every begun contact to a function.
//
// Built without run-time type information (see CMakeLists.txt), so nothing may ask this class
// for its type. It is the engine's one class derived from a Box2D class whose type information
// exists only in Box2D's headers: with it, the binary would define a copy of Box2D's own and
// export it for the library to share.

#include <box2d/b2_world_callbacks.h>

namespace engine {

class ContactBegins final : public b2ContactListener {
 public:
  using Handler = void (*)(void* context, b2Contact* contact);
  ContactBegins(Handler handler, void* context) : handler_(handler), context_(context) {}

  // Called by Box2D inside a step, while the world is locked: record, change nothing.
  void BeginContact(b2Contact* contact) override;

 private:
  Handler handler_;
  void* context_;
};

}  // namespace engine
