/*
 * Polls the platform's network state and, only when the answer differs from the one last applied,
 * switches the network buttons and stacks the column again.
 */
#include "presentation/OnlineOnly.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"

namespace deepfin {

void OnlineOnly::OnEnable() {
  Look();
}

void OnlineOnly::Update() {
  untilLook_ -= engine().time().unscaledDeltaTime;
  if (untilLook_ <= 0) Look();
}

bool OnlineOnly::Look() {
  untilLook_ = checkSeconds;
  const engine::NetworkReachability* net = engine().platform().network.get();
  const bool online = net && net->Reachable();
  // `shown_` starts at -1, matching neither 0 nor 1, so the first look applies its result.
  if (static_cast<int>(online) == shown_) return online;
  shown_ = online ? 1 : 0;
  for (const auto& o : needNetwork) engine::SetActive(o, online);
  if (!hasTop_ && !column.empty() && column.front()) {
    top_ = column.front()->anchoredPosition.y;
    hasTop_ = true;
  }
  // With top 100 and step 52, three entries whose middle one is inactive land at 100 and 48.
  float y = top_;
  for (const auto& r : column) {
    engine::RectTransform* rt = r.get();
    if (!rt || !rt->gameObject().activeSelf()) continue;
    rt->anchoredPosition.y = y;
    y -= step;
  }
  return online;
}

}  // namespace deepfin
