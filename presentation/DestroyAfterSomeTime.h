#pragma once
// From its first frame: after `delay` seconds, deactivates (does not destroy) its object, e.g. to
// close a panel. Deactivating the object or switching this behaviour off cancels the wait for
// good: the wait is started once per object.

#include "engine/core/Component.h"

namespace deepfin {

class DestroyAfterSomeTime : public engine::Behaviour {
 public:
  float delay = 1;           // seconds
  bool useRealTime = false;  // real seconds (run on at time scale 0), else game seconds

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Sequence CloseLater();
};

}  // namespace deepfin
