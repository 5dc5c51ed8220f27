#pragma once
// The start-up path's second half: a little after the launch it has the first video loaded,
// then wakes the return reminders (`noti`, inactive until then). It sits on an object that
// survives scene loads, so it runs once per app run, to its end, whatever scene is open.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace deepfin {

class OpenAdOrLoadScene : public engine::Behaviour {
 public:
  // The resource template of the return reminders' object; the start-up scene puts a copy of
  // it, inactive, under this behaviour's object as `noti` when it is registered.
  static constexpr const char* kRemindersTemplate = "Managers/AndroidNotifications";

  engine::Ref<engine::GameObject> noti;

  // For its scene's controls: opens the scene after the active one in build order.
  void Next();

 protected:
  void Start() override;

 private:
  engine::Sequence Begin();
  engine::Sequence InitializeAds();
};

}  // namespace deepfin
