#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's persistent key-value profile: 32-bit ints and strings under string keys.
//
// Every key lives in memory; reads and writes never touch the disk. Flush() commits what changed
// since the last successful flush in one SQLite transaction. Once Flush() has returned true the
// changes survive the process being killed (SIGKILL, crash), and an interrupted flush leaves the
// file at the previous commit, never damaged. A loss of power may roll back the last few flushes
// but also leaves the file consistent.
//
// Changes not flushed when the store is destroyed are discarded: the owner flushes on quit.
// Not thread-safe; the engine uses it from the main thread only.
class ProfileStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  // Opens `file` by its absolute path (never read as an SQLite URI), creating it and its schema
  // if it does not exist. Only a damaged file (SQLite finds it corrupt or not a database, it
  // fails the integrity check, it holds another schema, or it has bytes but is no database) is
  // renamed to `<file>.damaged-<UTC yyyymmdd-hhmmss>[-N]` together with its journal files,
  // reported with spdlog::error, and replaced by a fresh profile. Any other failure (disk full,
  // I/O error, permission, cannot open, path too long, busy) leaves the file exactly as it is
  // and returns nullptr, with the reason in `error` (when given) and in the log.
  static std::unique_ptr<ProfileStore> Open(const std::filesystem::path& file,
                                            std::string* error = nullptr);

  // Opens an existing profile for reading only: nothing is created, moved, repaired or written
  // (Flush fails). nullptr with the reason in `error` when it cannot be read; `damaged` says
  // whether the file's contents are to blame.
  static std::unique_ptr<ProfileStore> OpenReadOnly(const std::filesystem::path& file,
                                                    std::string& error, bool& damaged);

  // The game's open: Open() when it can. When the file cannot be opened for writing (a
  // read-only file or folder, a full disk, an I/O error) it is read as OpenReadOnly() reads it,
  // and when there is no file and none can be made the store starts empty, as on a first run.
  // Such a store plays like any other but is unsaved from the start (SaveFailing() with the
  // reason the open failed): nothing writes the file, and every Flush() with changes pending tries
  // to open it for writing again; once that works, the file is made to hold exactly what the store
  // holds. nullptr, with the reason in `error`, when the file exists but cannot be read at all: a
  // blank profile never stands in for the player's.
  static std::unique_ptr<ProfileStore> OpenForPlay(const std::filesystem::path& file,
                                                   std::string& error);

  // A store that behaves like Open() but keeps nothing on disk.
  static std::unique_ptr<ProfileStore> InMemory();

  // The name SQLite is to be given for `file`: its absolute path, which no URI or special name
  // can be mistaken for (open it without SQLITE_OPEN_URI). Empty, with `error`, when the path is
  // longer than SQLite takes.
  static std::string SqlitePath(const std::filesystem::path& file, std::string& error);
  // The name and flags that read `file` without creating anything beside it: while it has a
  // write-ahead log (a game has it open) its absolute path, else an escaped URI of that path
  // marked immutable. Empty, with `error`, when the path is too long.
  static std::string SqliteReadName(const std::filesystem::path& file, int& flags,
                                    std::string& error);

  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  // 0 when the key is absent or holds a string.
  int32_t GetInt(std::string_view key) const;
  // Empty when the key is absent or holds an int.
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  // The value under `key` whatever its type; nullopt when absent.
  std::optional<Value> Find(std::string_view key) const;

  // A key holds one value: setting an int replaces a string under the same key and vice versa.
  // Writing the value a key already holds changes nothing and leaves the store clean.
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the pending changes; true when there was nothing to do. On failure logs, returns false
  // and keeps the changes pending for the next call. Called every frame, so it returns at once
  // when the store is clean.
  bool Flush();
  bool Dirty() const { return clearAll_ || !pending_.empty(); }
  // Changes are pending that the last flush could not save; `saveProblem` says why.
  bool SaveFailing() const { return flushFailing_; }
  // The file is open for writing (false while read only or waiting to be opened again).
  bool Writable() const { return db_ != nullptr && !readOnly_ && !reopen_; }
  // Writable, and no save is failing: what the game shows as "being saved".
  bool Saving() const { return Writable() && !flushFailing_; }
  const std::string& saveProblem() const { return saveProblem_; }

  // Every key with its value, sorted by key (bytewise).
  std::vector<std::pair<std::string, Value>> Entries() const;

  // Where the store lives; empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }

 private:
  ProfileStore(sqlite3* db, std::filesystem::path file);

  // One try at `sqliteName`. On failure returns nullptr, fills `reason`, and sets `damaged` when
  // the file's contents are to blame (so moving it aside may help).
  // Open() without its log lines; `quiet` also keeps a failed move aside out of the log.
  static std::unique_ptr<ProfileStore> TryOpen(const std::filesystem::path& file,
                                               std::string& reason, bool quiet);
  static std::unique_ptr<ProfileStore> OpenAt(const std::string& sqliteName,
                                              std::filesystem::path file, bool existed,
                                              bool& damaged, std::string& reason,
                                              bool readOnly = false);
  bool PrepareStatements();
  bool Load();
  void Set(std::string_view key, Value value);
  bool Commit(std::string& reason);
  // For a store waiting to be opened: opens file_ for writing and queues every key, so the next
  // commit replaces the file's contents with this store's.
  bool Reopen(std::string& reason);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // Key -> value to write, or nullopt to delete. Applied after clearAll_.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool clearAll_ = false;
  // Set while flushes keep failing, so a persistent failure is logged once, not every frame.
  bool flushFailing_ = false;
  std::string saveProblem_;
  bool readOnly_ = false;
  // Flush opens file_ for writing first (see OpenForPlay).
  bool reopen_ = false;
};

}  // namespace engine
