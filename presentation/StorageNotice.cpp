/*
 * Shows or hides the banner every frame from the store's state, and rewrites the message only when
 * the reported problem changes.
 */
#include "presentation/StorageNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void StorageNotice::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
}

void StorageNotice::LateUpdate() {
  const engine::ProfileStore& store = engine().store();
  const bool failing = store.SaveFailing() && store.Dirty();
  engine::SetActive(banner, failing);
  // shown_ is kept after a recovery, so the same problem coming back reuses the text.
  if (!failing || store.saveProblem() == shown_) return;
  shown_ = store.saveProblem();
  if (engine::Text* t = message.get())
    t->text = "Progress is not being saved: " + shown_ + ".\nIt will be saved as soon as it can.";
}

}  // namespace deepfin
