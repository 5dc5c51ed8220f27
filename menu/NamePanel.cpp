#include "menu/NamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"

namespace deepfin {
namespace {
constexpr const char* kNameKey = "Name";
}

void NamePanel::Awake() {
  if (engine::InputField* f = nameField.get()) f->characterLimit = kMaxCharacters;
}

void NamePanel::OnEnable() {
  if (engine::InputField* f = nameField.get()) {
    f->SetText(engine().store().GetString(kNameKey));
    f->ActivateInputField();
  }
}

void NamePanel::ConfirmName() {
  if (engine::InputField* f = nameField.get()) engine().store().SetString(kNameKey, f->text());
  gameObject().SetActive(false);
}

void NamePanel::OnDisable() {
  if (engine::Text* t = nameText.get()) {
    const std::string name = engine().store().GetString(kNameKey);
    t->text = name.empty() ? unnamedText : name;
  }
}

}  // namespace deepfin
