/*
 * Wraps the file system's changing calls so that they set a dirty flag, and copies the folder out
 * when that flag is found set. The flags, counters and last error live in one object on Module,
 * which Mount creates and the other functions read. Before Mount a sync does nothing and the stats
 * are zero and empty.
 */
#include "web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

// clang-format off
// `ready` is the function pointer, as its index in the wasm table.
EM_JS(void, deepfin_storage_mount, (const char* folder, int ready), {
  const path = UTF8ToString(folder);
  const s = Module.deepfinStorage =
      {path: path, dirty: false, busy: false, syncs: 0, failures: 0, error: ""};
  const under = function(p) { return p === path || p.startsWith(path + "/"); };
  const mark = function(p) {
    if (p && typeof p === "object") p = FS.getPath(p);  // a node
    // For a folder "/data", "/data/a" counts and "/database" does not.
    if (typeof p === "string" && under(p)) s.dirty = true;
  };
  // Every call that changes a file goes through these: each marks what it touches.
  const watch = function(name, paths) {
    const call = FS[name];
    FS[name] = function() {
      // Marks before the real call runs, so a call that then fails still leads to a copy.
      paths(arguments);
      return call.apply(FS, arguments);
    };
  };
  watch("write", function(a) { mark(a[0].path); });
  watch("rename", function(a) { mark(a[0]); mark(a[1]); });
  watch("unlink", function(a) { mark(a[0]); });
  watch("rmdir", function(a) { mark(a[0]); });
  watch("mkdir", function(a) { mark(a[0]); });
  watch("truncate", function(a) { mark(a[0]); });
  watch("symlink", function(a) { mark(a[1]); });
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    if (err) s.error = String(err);
    // Making the folder has already marked it. Clearing the mark before `ready` runs keeps
    // whatever `ready` changes marked for the first copy.
    s.dirty = false;
    const call = typeof getWasmTableEntry === "function" ? getWasmTableEntry(ready)
                                                         : wasmTable.get(ready);
    call(err ? 0 : 1);
  });
});
// The mark is cleared before the copy starts, so a change made during the copy sets it again and a
// later call picks it up.
EM_JS(void, deepfin_storage_sync, (), {
  const s = Module.deepfinStorage;
  if (!s || !s.dirty || s.busy) return;
  s.dirty = false;
  s.busy = true;
  FS.syncfs(false, function(err) {
    s.busy = false;
    if (err) {
      s.failures++;
      s.error = String(err);
      // Marked again, so the next call retries even if no file changes in between.
      s.dirty = true;
    } else {
      s.syncs++;
    }
  });
});
EM_JS(int, deepfin_storage_number, (int which), {
  const s = Module.deepfinStorage;
  if (!s) return 0;
  return [s.syncs, s.failures, (s.dirty || s.busy) ? 1 : 0][which];
});
EM_JS(char*, deepfin_storage_error, (), {
  const text = Module.deepfinStorage ? Module.deepfinStorage.error : "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

namespace web {

void BrowserStorage::Mount(const std::string& folder, void (*ready)(int)) {
  deepfin_storage_mount(folder.c_str(), static_cast<int>(reinterpret_cast<std::intptr_t>(ready)));
}

void BrowserStorage::SyncIfChanged() {
  deepfin_storage_sync();
}

// A failed load fills `error` too, but is not counted in `failures`; a later good copy leaves the
// text in place.
BrowserStorage::Stats BrowserStorage::stats() {
  Stats s;
  s.syncs = deepfin_storage_number(0);
  s.failures = deepfin_storage_number(1);
  s.pending = deepfin_storage_number(2) != 0;
  char* raw = deepfin_storage_error();
  s.error = raw;
  std::free(raw);
  return s;
}

}  // namespace web
