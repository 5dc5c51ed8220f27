#pragma once
// Copies of a template built ahead of a busy moment, for pools that show them again and again.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace deepfin {

// Builds up to `n` copies of `t` that have run no hook yet, as inactive roots of the scene,
// where a fresh copy would be (shown with SetActive(true), one gets Awake, OnEnable and Start
// as a fresh copy would), and hands each to `keep`. Stops when the template builds nothing, or
// when `keep` turns a copy down (that copy is destroyed).
template <typename Keep>
void BuildDormantCopies(engine::Engine& e, const engine::Template& t, int n, Keep keep) {
  // Built under an inactive holder, a copy runs no hook; switched off itself, it then moves to
  // the scene's roots, still without a hook.
  engine::GameObject* holder = e.CreateObject("DormantCopies");
  holder->SetActive(false);
  for (int i = 0; i < n; ++i) {
    engine::GameObject* copy = e.Instantiate(t, holder);
    if (!copy) break;
    copy->SetActive(false);
    copy->transform().SetParent(nullptr, false);
    if (!keep(*copy)) {
      e.DestroyImmediate(copy);
      break;
    }
  }
  e.DestroyImmediate(holder);
}

}  // namespace deepfin
