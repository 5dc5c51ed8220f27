#pragma once
// The player's name: an entry of at most 12 characters, kept under "Name".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace deepfin {

class NamePanel : public engine::Behaviour {
 public:
  static constexpr int kMaxCharacters = 12;

  engine::Ref<engine::Text> nameText;  // the name as the menu shows it
  engine::Ref<engine::InputField> nameField;
  // Shown instead of an empty name.
  std::string unnamedText = "Name your fish";

  // Stores the entry's text as the name and hides the panel.
  void ConfirmName();

 protected:
  void Awake() override;
  void OnEnable() override;
  // Whenever the panel is hidden the menu shows the stored name.
  void OnDisable() override;
};

}  // namespace deepfin
