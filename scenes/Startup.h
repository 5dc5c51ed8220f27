#pragma once
// The start-up scene's first step: wakes the video service (`adm`) a second after the scene
// opens, which classifies the device, applies the offline rule and opens the next scene, and
// the profile manager (`globalmanager`) a second later, should the scene still be open by then
// (otherwise the profile manager is made on first use). Both start inactive.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace deepfin {

class Initializer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> adm;
  engine::Ref<engine::GameObject> globalmanager;

 protected:
  void Start() override;

 private:
  engine::Sequence WakeServices();
};

}  // namespace deepfin
