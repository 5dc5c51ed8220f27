/*
 * Passes the active scene's own index to the loader, so the scene does not advance.
 */
#include "presentation/LoadNextScene.h"

#include "engine/core/Engine.h"

namespace deepfin {

void LoadNextScene::NextScene() {
  engine().LoadScene(engine().activeSceneIndex());
}

}  // namespace deepfin
