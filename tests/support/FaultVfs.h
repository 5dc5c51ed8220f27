#pragma once
// An SQLite file system for tests that fails on demand: writes with a full disk or an I/O error,
// opens as if permission were denied. While a FaultVfs lives it is SQLite's default, so every
// connection opened meanwhile (the profile store's included) goes through it.

namespace deepfin::testing {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // SQLite result code each write and sync fails with (SQLITE_FULL, SQLITE_IOERR_WRITE, ...);
  // 0: writes go through.
  int writeFault = 0;
  // Opens of the main database file fail as if permission were denied.
  bool denyOpen = false;
  // How many more opens of the main database file for writing get a read-only file instead (-1:
  // all), as for a file or folder the process may not write: such an open cannot create the
  // file, and a file that exists opens read-only.
  int readOnlyOpens = 0;
  // Writes that reached the disk since the last reset.
  int writes = 0;

  static FaultVfs* current;
};

}  // namespace deepfin::testing
