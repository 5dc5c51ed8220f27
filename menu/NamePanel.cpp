/*
 * Edits the stored player name: the entry is filled from the profile when the panel opens, and the
 * menu's label is refreshed from the profile when it closes.
 */
#include "menu/NamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "profile/Constants.h"

namespace deepfin {

void NamePanel::Awake() {
  if (engine::InputField* f = nameField.get()) f->characterLimit = kMaxCharacters;
}

void NamePanel::OnEnable() {
  if (engine::InputField* f = nameField.get()) {
    f->SetText(engine().store().GetString(Constants::namePref));
    f->ActivateInputField();
  }
}

void NamePanel::ConfirmName() {
  if (engine::InputField* f = nameField.get())
    engine().store().SetString(Constants::namePref, f->text());
  // Comes after the store is written, because hiding the panel leads to OnDisable, which reads the
  // name back.
  gameObject().SetActive(false);
}

void NamePanel::OnDisable() {
  if (engine::Text* t = nameText.get()) {
    const std::string name = engine().store().GetString(Constants::namePref);
    t->text = name.empty() ? unnamedText : name;
  }
}

}  // namespace deepfin
