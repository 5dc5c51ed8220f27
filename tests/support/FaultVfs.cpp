/*
 * Wraps SQLite's default file system in one that passes calls on and injects the faults set on the
 * live FaultVfs. The constructor registers the wrapper as the default, Open pairs each real file
 * with our method table, and the functions in that table forward to the real file. Faults are
 * looked up through FaultVfs::current at every call, so a test can switch one on or off while a
 * connection is open.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace deepfin::testing {

// Set by the constructor and cleared by the destructor whichever object it names, so keep one
// FaultVfs alive at a time.
FaultVfs* FaultVfs::current = nullptr;

namespace {

// Looked up once, before the wrapper is first registered. A later lookup of the default could
// return the wrapper itself, and forwarding would then never end.
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// Our file: the methods table first, then the real file in the space after it.
struct File {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, and Of casts it straight
  // to File.
  sqlite3_file base;
  // The storage behind this object exists because szOsFile asks SQLite for sizeof(File) plus the
  // real file's size.
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
  return reinterpret_cast<File*>(f);
}

// Gives 0 when no FaultVfs lives, so a file still open after the destructor writes normally.
int WriteFault() {
  return FaultVfs::current ? FaultVfs::current->writeFault : 0;
}

int Close(sqlite3_file* f) {
  return Of(f)->inner()->pMethods->xClose(Of(f)->inner());
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Of(f)->inner()->pMethods->xRead(Of(f)->inner(), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (int fault = WriteFault()) return fault;
  // Counted after the fault check, so refused writes don't add to it.
  if (FaultVfs::current) ++FaultVfs::current->writes;
  return Of(f)->inner()->pMethods->xWrite(Of(f)->inner(), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int fault = WriteFault()) return fault;
  return Of(f)->inner()->pMethods->xTruncate(Of(f)->inner(), size);
}
int Sync(sqlite3_file* f, int flags) {
  // A sync reports a full disk as a failed fsync; other codes are returned unchanged, so
  // SQLITE_IOERR_WRITE stays what it is.
  if (int fault = WriteFault()) return fault == SQLITE_FULL ? SQLITE_IOERR_FSYNC : fault;
  return Of(f)->inner()->pMethods->xSync(Of(f)->inner(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Of(f)->inner()->pMethods->xFileSize(Of(f)->inner(), size);
}
int Lock(sqlite3_file* f, int level) {
  return Of(f)->inner()->pMethods->xLock(Of(f)->inner(), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Of(f)->inner()->pMethods->xUnlock(Of(f)->inner(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Of(f)->inner()->pMethods->xCheckReservedLock(Of(f)->inner(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Of(f)->inner()->pMethods->xFileControl(Of(f)->inner(), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Of(f)->inner()->pMethods->xSectorSize(Of(f)->inner());
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Of(f)->inner()->pMethods->xDeviceCharacteristics(Of(f)->inner());
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Of(f)->inner()->pMethods->xShmMap(Of(f)->inner(), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Of(f)->inner()->pMethods->xShmLock(Of(f)->inner(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Of(f)->inner()->pMethods->xShmBarrier(Of(f)->inner());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Of(f)->inner()->pMethods->xShmUnmap(Of(f)->inner(), deleteFlag);
}

// Version 2 includes the shared-memory calls that write-ahead logging uses. The last two entries,
// for memory-mapped reads, belong to version 3 and stay null.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = Of(f);
  // SQLite closes a file whose pMethods is set even when its open failed, so this must be null on
  // each path that returns an error.
  file->base.pMethods = nullptr;
  // Journals and temporary files lack the MAIN_DB flag and still open.
  if (FaultVfs::current && FaultVfs::current->denyOpen && (flags & SQLITE_OPEN_MAIN_DB)) {
    errno = EACCES;
    return SQLITE_CANTOPEN;
  }
  FaultVfs* faults = FaultVfs::current;
  // With readOnlyOpens at 2, the next two read-write opens are downgraded and the third is normal;
  // -1 is not counted down and lasts. An open that already asks for read-only uses up none.
  if (faults && faults->readOnlyOpens != 0 && (flags & SQLITE_OPEN_MAIN_DB) &&
      (flags & SQLITE_OPEN_READWRITE)) {
    if (faults->readOnlyOpens > 0) --faults->readOnlyOpens;
    // CREATE has to go together with READWRITE, since SQLite allows it only with that flag.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
  // The forwarding functions go through the inner file's table, so ours is installed only once
  // that one exists.
  if (rc == SQLITE_OK && file->inner()->pMethods != nullptr) file->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int sync) {
  return real->xDelete(real, name, sync);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return real->xFullPathname(real, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return real->xRandomness(real, n, out);
}
int Sleep(sqlite3_vfs*, int micro) {
  return real->xSleep(real, micro);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return real->xCurrentTime(real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return real->xGetLastError ? real->xGetLastError(real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return real->xCurrentTimeInt64(real, out);
}

}  // namespace

FaultVfs::FaultVfs() {
  sqlite3_initialize();
  // Filled on the first construction only; later objects register the same static table again.
  if (real == nullptr) {
    real = sqlite3_vfs_find(nullptr);
    faulty = {};
    faulty.iVersion = 2;
    faulty.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    faulty.mxPathname = real->mxPathname;
    faulty.zName = "deepfin-faulty";
    faulty.xOpen = Open;
    faulty.xDelete = Delete;
    faulty.xAccess = Access;
    faulty.xFullPathname = FullPathname;
    faulty.xRandomness = Randomness;
    faulty.xSleep = Sleep;
    faulty.xCurrentTime = CurrentTime;
    faulty.xGetLastError = GetLastError;
    faulty.xCurrentTimeInt64 = CurrentTimeInt64;
  }
  // The 1 makes it the default, which connections that name no file system get.
  sqlite3_vfs_register(&faulty, 1);
  current = this;
}

FaultVfs::~FaultVfs() {
  // Files still open keep working, as the tables are static and a null current means no faults.
  current = nullptr;
  sqlite3_vfs_unregister(&faulty);
  sqlite3_vfs_register(real, 1);
}

}  // namespace deepfin::testing
