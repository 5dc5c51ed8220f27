#pragma once
// A banner over every scene while the profile cannot be saved (a full disk, a file that cannot
// be opened): the player keeps playing and knows the progress is not being kept.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace deepfin {

class StorageNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::Text> message;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  std::string shown_;
};

}  // namespace deepfin
