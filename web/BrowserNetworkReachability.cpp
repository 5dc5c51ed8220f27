#include "web/BrowserNetworkReachability.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, deepfin_online, (), { return navigator.onLine ? 1 : 0; });
// clang-format on

namespace web {

bool BrowserNetworkReachability::Reachable() const {
  return deepfin_online() != 0;
}

}  // namespace web
