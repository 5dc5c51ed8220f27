#include "engine/store/ProfileStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Marks a file as ours in the SQLite header ("DPF1"), so another program's database that
// happens to sit at the profile's path is recognised as not being a profile.
constexpr int32_t kApplicationId = 0x44504631;
constexpr int kSchemaVersion = 1;
// Long enough to wait out another process's commit (a `deepfin profile` edit while the game
// runs), short enough not to freeze a frame for long when the lock is held for good.
constexpr int kBusyTimeoutMs = 200;

std::string CreateSchemaSql() {
  return "BEGIN IMMEDIATE;"
         "CREATE TABLE IF NOT EXISTS profile(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
         " WITHOUT ROWID;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) +
         ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
}

// The journal files SQLite keeps next to a database; they belong to that file's contents and
// must move with it, or SQLite would replay them into the fresh profile.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Failures that say nothing about the file's contents: the file must not be moved aside.
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// Failures that blame the file's contents: only these make a file "damaged" and move it aside.
// Everything else (a full disk, an I/O error, permissions, a file that cannot be opened) leaves
// the file as it is.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

// SQLite reads a file shorter than its header as an empty database and would write a fresh one
// over it; a file with bytes that do not start with SQLite's header is not ours to reuse.
bool HasBytesButNoDatabaseHeader(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) return false;
  static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return false;  // unreadable: the open that follows says so
  char head[sizeof kHeader] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n < sizeof head || std::memcmp(head, kHeader, sizeof head) != 0;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) {
      text += std::string(" (") + detail + ")";
    } else if (const int why = sqlite3_system_errno(db);
               why != 0 && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_IOERR)) {
      // "unable to open database file" alone does not say whether it is missing or forbidden.
      text += std::string(" (") + std::strerror(why) + ")";
    }
  }
  return text;
}

StmtHandle Prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return StmtHandle(raw);
}

int32_t ClampToInt32(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

int32_t ClampToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  return std::filesystem::path(p.string() + suffix);
}

// Renames `file` and its journal files to a name no file has yet. nullopt on failure, logged
// unless `quiet`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, bool quiet) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path aside = base;
  for (int n = 1;; ++n) {
    bool taken = Exists(aside);
    for (const char* suffix : kSidecarSuffixes) taken = taken || Exists(WithSuffix(aside, suffix));
    if (!taken) break;
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    if (!quiet)
      spdlog::error("profile file {} is damaged and could not be moved to {}: {}", file.string(),
                    aside.string(), ec.message());
    return std::nullopt;
  }
  for (const char* suffix : kSidecarSuffixes) {
    const auto from = WithSuffix(file, suffix);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, suffix), ec);
    if (ec) {
      spdlog::error("could not move {} next to the damaged profile {}: {}", from.string(),
                    aside.string(), ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

// Runs a statement that returns one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& result) {
  int rc = SQLITE_OK;
  auto stmt = Prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  if ((rc = sqlite3_step(stmt.get())) != SQLITE_ROW) return rc;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  result = text != nullptr ? text : "";
  return SQLITE_OK;
}

// WAL: a commit is one append, so a killed process never leaves a half-written page behind and
// the next open replays or drops the tail. NORMAL sync keeps commits durable against process
// death; only a power cut can lose the last commits. Where WAL is unavailable (some network file
// systems) a rollback journal with FULL sync gives the same guarantees.
int ChooseJournal(sqlite3* db) {
  std::string journal;
  int rc = QueryText(db, "PRAGMA journal_mode=WAL", journal);
  if (rc != SQLITE_OK) return rc;
  const char* sync = journal == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
  return sqlite3_exec(db, sync, nullptr, nullptr, nullptr);
}

// What the read-only checks found.
struct Inspection {
  int rc = SQLITE_OK;   // a failure that kept the checks from finishing
  std::string problem;  // set when the contents are certainly not a usable profile
  bool fresh = false;   // no schema at all: a new or empty file
};

// Integrity, and that the file is either empty or one of our profiles with the expected table.
Inspection Inspect(sqlite3* db) {
  Inspection found;
  std::string verdict;
  if ((found.rc = QueryText(db, "PRAGMA quick_check", verdict)) != SQLITE_OK) return found;
  if (verdict != "ok") {
    found.problem = "integrity check failed: " + verdict;
    return found;
  }
  std::string objects, applicationId;
  if ((found.rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK ||
      (found.rc = QueryText(db, "PRAGMA application_id", applicationId)) != SQLITE_OK) {
    return found;
  }
  found.fresh = objects == "0";
  if (found.fresh) return found;
  if (applicationId != std::to_string(kApplicationId)) {
    found.problem = "it is an SQLite database but not a profile";
    return found;
  }
  int rc = SQLITE_OK;
  Prepare(db, "SELECT key, value FROM profile", rc);
  if (rc != SQLITE_OK && !IsTransient(rc)) {
    found.problem = "the profile table has the wrong shape: " + Describe(db, rc);
  }
  found.rc = rc;
  return found;
}

// A look at an existing file through a read-only connection, which cannot checkpoint, recover or
// delete anything, so a file found damaged keeps its bytes and its journal for the move aside.
// False when the file is fine or the question stays open (it then goes to a writable open).
bool CertainlyDamaged(const std::string& sqliteName, std::string& reason) {
  sqlite3* raw = nullptr;
  // Absolute paths never start with "file:": only the read-only open's escaped name does.
  const int flags = SQLITE_OPEN_READONLY | (sqliteName.starts_with("file:") ? SQLITE_OPEN_URI : 0);
  const int rc = sqlite3_open_v2(sqliteName.c_str(), &raw, flags, nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  const Inspection found = Inspect(db.get());
  if (!found.problem.empty()) {
    reason = found.problem;
    return true;
  }
  const int family = found.rc & 0xff;
  if (family == SQLITE_NOTADB || family == SQLITE_CORRUPT) {
    reason = Describe(db.get(), found.rc);
    return true;
  }
  return false;
}

}  // namespace

ProfileStore::ProfileStore(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)) {}

ProfileStore::~ProfileStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_close(db_);
}

std::unique_ptr<ProfileStore> ProfileStore::OpenAt(const std::string& sqliteName,
                                                   std::filesystem::path file, bool existed,
                                                   bool& damaged, std::string& reason,
                                                   bool readOnly) {
  damaged = false;
  sqlite3* raw = nullptr;
  // No URI names: a path is a path, whatever it starts with.
  // The read-only open of a file without journal files names it by an escaped URI marked
  // immutable, so that reading it creates no journal or shared-memory file.
  const bool uri = readOnly && sqliteName.starts_with("file:");
  const int flags = readOnly ? (SQLITE_OPEN_READONLY | (uri ? SQLITE_OPEN_URI : 0))
                             : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(sqliteName.c_str(), &raw, flags, nullptr);
  DbHandle db(raw);
  // Until the contents are known good, a failure that blames the contents marks the file.
  bool validating = existed;
  auto fail = [&](int code, std::string_view what) {
    damaged = validating && IsDamage(code);
    reason = std::string(what) + Describe(db.get(), code);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc, "");
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  if (!readOnly && sqlite3_db_readonly(db.get(), "main") == 1) {
    reason = "the file is read-only";
    return nullptr;
  }

  const Inspection found = Inspect(db.get());
  if (!found.problem.empty()) {
    damaged = existed;
    reason = found.problem;
    return nullptr;
  }
  if (found.rc != SQLITE_OK) return fail(found.rc, "");
  const bool fresh = found.fresh;
  if (fresh && readOnly) {
    // Nothing stored yet: an empty profile, and nothing written.
    std::unique_ptr<ProfileStore> store(new ProfileStore(db.release(), std::move(file)));
    store->readOnly_ = true;
    return store;
  }
  if (fresh) {
    validating = false;
    if ((rc = ChooseJournal(db.get())) != SQLITE_OK) return fail(rc, "cannot set the journal: ");
    if ((rc = sqlite3_exec(db.get(), CreateSchemaSql().c_str(), nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
      fail(rc, "cannot create the profile table: ");
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return nullptr;
    }
  }

  std::unique_ptr<ProfileStore> store(new ProfileStore(db.release(), std::move(file)));
  store->readOnly_ = readOnly;
  sqlite3* handle = store->db_;
  if (!readOnly && !store->PrepareStatements()) {
    const int code = sqlite3_errcode(handle);
    // A statement that does not fit the table: another schema, so not ours.
    damaged = validating && (IsDamage(code) || (code & 0xff) == SQLITE_ERROR);
    reason = "the profile table has the wrong shape: " + Describe(handle, code);
    return nullptr;
  }
  if (!store->Load()) {
    damaged = validating && IsDamage(sqlite3_errcode(handle));
    reason = "cannot read the profile: " + Describe(handle, sqlite3_errcode(handle));
    return nullptr;
  }
  if (!readOnly && !fresh && (rc = ChooseJournal(handle)) != SQLITE_OK) {
    reason = "cannot set the journal: " + Describe(handle, rc);
    return nullptr;
  }
  return store;
}

std::string ProfileStore::SqlitePath(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  if (ec) {
    error = "cannot find the absolute path of " + file.string() + ": " + ec.message();
    return {};
  }
  std::string name = absolute.lexically_normal().string();
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::size_t limit = vfs != nullptr ? static_cast<std::size_t>(vfs->mxPathname) : 512;
  // Its journal files add up to 8 bytes to the name.
  if (name.size() + 8 >= limit) {
    error = "the profile's path is " + std::to_string(name.size()) +
            " bytes long; the profile store takes at most " + std::to_string(limit - 9) +
            " (choose a shorter --data-dir)";
    return {};
  }
  return name;
}

std::string ProfileStore::SqliteReadName(const std::filesystem::path& file, int& flags,
                                         std::string& error) {
  flags = SQLITE_OPEN_READONLY;
  std::string path = SqlitePath(file, error);
  // While a game has the profile open its journal files exist and hold the latest commits: read
  // through them. Otherwise read the file alone, creating nothing beside it.
  if (path.empty() || Exists(WithSuffix(file, "-wal"))) return path;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  flags |= SQLITE_OPEN_URI;
  return name + "?immutable=1";
}

std::unique_ptr<ProfileStore> ProfileStore::TryOpen(const std::filesystem::path& file,
                                                    std::string& reason, bool quiet) {
  const std::string sqliteName = SqlitePath(file, reason);
  if (sqliteName.empty()) return nullptr;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  const bool existed = std::filesystem::exists(status);
  if (existed && !std::filesystem::is_regular_file(status)) {
    reason = "it is not a regular file";
    return nullptr;
  }

  bool damaged = false;
  if (existed && HasBytesButNoDatabaseHeader(file)) {
    damaged = true;
    reason = "it is not a database";
  } else if (!existed || !CertainlyDamaged(sqliteName, reason)) {
    if (auto store = OpenAt(sqliteName, file, existed, damaged, reason)) return store;
    if (!damaged) return nullptr;
  }

  const auto aside = MoveAside(file, quiet);
  if (!aside) {
    reason = "it is damaged (" + reason + ") and could not be moved aside";
    return nullptr;
  }
  spdlog::error("profile file {} is damaged ({}); kept it as {} and started a fresh profile",
                file.string(), reason, aside->string());
  auto store = OpenAt(sqliteName, file, false, damaged, reason);
  if (store == nullptr) reason = "cannot create a fresh profile: " + reason;
  return store;
}

std::unique_ptr<ProfileStore> ProfileStore::Open(const std::filesystem::path& file,
                                                 std::string* error) {
  std::string reason;
  auto store = TryOpen(file, reason, false);
  if (store == nullptr) {
    spdlog::error("cannot open profile file {}: {}", file.string(), reason);
    if (error) *error = reason;
  }
  return store;
}

std::unique_ptr<ProfileStore> ProfileStore::OpenReadOnly(const std::filesystem::path& file,
                                                         std::string& error, bool& damaged) {
  damaged = false;
  int flags = 0;
  const std::string name = SqliteReadName(file, flags, error);
  if (name.empty()) return nullptr;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    auto store = InMemory();
    if (store) store->readOnly_ = true;
    return store;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "it is not a regular file";
    return nullptr;
  }
  if (HasBytesButNoDatabaseHeader(file)) {
    damaged = true;
    error = "it is not a database";
    return nullptr;
  }
  std::string reason;
  if (CertainlyDamaged(name, reason)) {
    damaged = true;
    error = reason;
    return nullptr;
  }
  auto store = OpenAt(name, file, true, damaged, reason, true);
  if (!store) error = reason;
  return store;
}

std::unique_ptr<ProfileStore> ProfileStore::OpenForPlay(const std::filesystem::path& file,
                                                        std::string& error) {
  std::string why;
  if (auto store = TryOpen(file, why, false)) return store;
  bool damaged = false;
  std::string readError;
  auto store = OpenReadOnly(file, readError, damaged);
  if (store == nullptr && damaged) {
    // Damaged, and it could not be moved aside: a fresh profile, as for any damaged file; the
    // move is tried again with the first save.
    store = InMemory();
  }
  if (store == nullptr) {
    error = readError == why ? why : why + "; reading it failed too: " + readError;
    spdlog::error("cannot read profile file {}: {}", file.string(), error);
    return nullptr;
  }
  spdlog::error("profile file {} cannot be opened for writing ({}); playing on without saving",
                file.string(), why);
  store->file_ = file;
  store->readOnly_ = false;
  store->reopen_ = true;
  store->flushFailing_ = true;
  std::error_code ec;
  store->saveProblem_ =
      std::filesystem::exists(file, ec) ? why : "the profile file cannot be created";
  return store;
}

std::unique_ptr<ProfileStore> ProfileStore::InMemory() {
  bool damaged = false;
  std::string reason;
  auto store = OpenAt(":memory:", {}, false, damaged, reason);
  if (store == nullptr) spdlog::error("cannot create an in-memory profile: {}", reason);
  return store;
}

bool ProfileStore::PrepareStatements() {
  static constexpr const char* kUpsert =
      "INSERT INTO profile(key, value) VALUES(?1, ?2)"
      " ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  static constexpr const char* kErase = "DELETE FROM profile WHERE key = ?1";
  return sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr) == SQLITE_OK;
}

bool ProfileStore::Load() {
  int rc = SQLITE_OK;
  auto select = Prepare(db_, "SELECT key, value FROM profile", rc);
  if (rc != SQLITE_OK) return false;
  const std::string where = file_.string();
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      // Keys are text; a binary or numeric one could hide the text key it resembles.
      spdlog::warn("profile {}: skipped a value stored under a key that is not text", where);
      continue;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText != nullptr ? keyText : "",
                    static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        const int64_t stored = sqlite3_column_int64(row, 1);
        const int32_t value = ClampToInt32(stored);
        if (value != stored) {
          spdlog::warn("profile {}: '{}' holds {}, outside the 32-bit range; read as {}", where,
                       key, stored, value);
        }
        values_.insert_or_assign(std::move(key), value);
        break;
      }
      case SQLITE_FLOAT: {
        const double stored = sqlite3_column_double(row, 1);
        const int32_t value = ClampToInt32(stored);
        spdlog::warn("profile {}: '{}' holds the real number {}; read as {}", where, key, stored,
                     value);
        values_.insert_or_assign(std::move(key), value);
        break;
      }
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        if (sqlite3_column_type(row, 1) == SQLITE_BLOB) {
          spdlog::warn("profile {}: '{}' holds binary data; read as a string", where, key);
        }
        const auto* data = static_cast<const char*>(sqlite3_column_blob(row, 1));
        std::string value(data != nullptr ? data : "",
                          static_cast<size_t>(sqlite3_column_bytes(row, 1)));
        values_.insert_or_assign(std::move(key), std::move(value));
        break;
      }
      default:
        spdlog::warn("profile {}: '{}' holds no value; skipped", where, key);
        break;
    }
  }
  return rc == SQLITE_DONE;
}

int32_t ProfileStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value != nullptr ? *value : 0;
}

std::string ProfileStore::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string();
}

bool ProfileStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<ProfileStore::Value> ProfileStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void ProfileStore::SetInt(std::string_view key, int32_t value) {
  Set(key, Value(value));
}

void ProfileStore::SetString(std::string_view key, std::string_view value) {
  Set(key, Value(std::string(value)));
}

void ProfileStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), std::move(value));
}

void ProfileStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void ProfileStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  pending_.clear();
  clearAll_ = true;
}

std::vector<std::pair<std::string, ProfileStore::Value>> ProfileStore::Entries() const {
  return {values_.begin(), values_.end()};
}

bool ProfileStore::Flush() {
  if (!Dirty()) return true;
  std::string reason;
  bool saved = false;
  if (reopen_)
    saved = Reopen(reason) && Commit(reason);
  else if (readOnly_)
    reason = saveProblem_.empty() ? "the profile was opened for reading only" : saveProblem_;
  else
    saved = Commit(reason);
  if (!saved) {
    saveProblem_ = reason;
    if (!flushFailing_) {
      spdlog::error("profile {}: cannot save changes ({}); keeping them to retry",
                    file_.empty() ? std::string("in memory") : file_.string(), reason);
    }
    flushFailing_ = true;
    return false;
  }
  if (flushFailing_) spdlog::info("profile {}: saved the pending changes", file_.string());
  flushFailing_ = false;
  saveProblem_.clear();
  pending_.clear();
  clearAll_ = false;
  return true;
}

bool ProfileStore::Reopen(std::string& reason) {
  std::string why;
  auto opened = TryOpen(file_, why, true);
  if (opened == nullptr) {
    reason = why;
    return false;
  }
  std::swap(db_, opened->db_);
  std::swap(upsert_, opened->upsert_);
  std::swap(erase_, opened->erase_);
  reopen_ = false;
  readOnly_ = false;
  spdlog::info("profile {}: opened for writing", file_.string());
  // The file gets what the game played with, whatever it held.
  clearAll_ = true;
  pending_.clear();
  for (const auto& [key, value] : values_) pending_.emplace(key, value);
  return true;
}

bool ProfileStore::Commit(std::string& reason) {
  int rc = SQLITE_OK;
  auto run = [&rc](sqlite3_stmt* stmt) {
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
  };
  auto bindText = [&rc](sqlite3_stmt* stmt, int index, std::string_view text) {
    rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return rc == SQLITE_OK;
  };
  auto exec = [&rc, this](const char* sql) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
  };

  bool ok = exec("BEGIN IMMEDIATE") && (!clearAll_ || exec("DELETE FROM profile"));
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    if (!value) {
      ok = bindText(erase_, 1, key) && run(erase_);
    } else if (const auto* number = std::get_if<int32_t>(&*value)) {
      ok = bindText(upsert_, 1, key) && (rc = sqlite3_bind_int(upsert_, 2, *number)) == SQLITE_OK &&
           run(upsert_);
    } else {
      ok = bindText(upsert_, 1, key) && bindText(upsert_, 2, std::get<std::string>(*value)) &&
           run(upsert_);
    }
  }
  if (ok && exec("COMMIT")) return true;
  reason = Describe(db_, rc);
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace engine
