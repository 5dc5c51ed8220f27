#pragma once
// The data folder in the browser: IndexedDB mounted at a folder of the page's file system
// (emscripten's IDBFS). Files live in memory while the page runs; every change under the folder
// (a write, a rename, a removal) marks it changed, and SyncIfChanged copies the changed files
// to IndexedDB in one IndexedDB transaction, so a tab closed during a copy keeps the previous
// copy whole. A copy asked for while one is under way follows it.

#include <string>

namespace web {

class BrowserStorage {
 public:
  struct Stats {
    int syncs = 0;         // copies finished
    int failures = 0;      // copies IndexedDB refused (tried again at the next call)
    bool pending = false;  // changes not yet copied, or a copy under way
    std::string error;     // the last refusal
  };

  // Mounts IndexedDB at `folder` and loads what it holds, then calls `ready(loaded)` from the
  // page's event loop (false: IndexedDB could not be read, the folder starts empty).
  static void Mount(const std::string& folder, void (*ready)(int loaded));
  // Call after each frame: starts a copy when something changed since the last one.
  static void SyncIfChanged();
  static Stats stats();
};

}  // namespace web
