#include "engine/platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::string Problem(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports an error (a write that did not reach the disk).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A name beside `file` that no other writer (another thread, another process) picks as well:
// the process id, a count of this process's writes and a clock reading.
std::filesystem::path TemporaryName(const std::filesystem::path& file) {
  static std::atomic<unsigned> count{0};
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%ld-%u-%llx.tmp", static_cast<long>(::getpid()), count++,
                static_cast<unsigned long long>(
                    std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffff));
  std::string name = ".";
  name += file.filename().string();
  name += tail;
  return file.parent_path() / name;
}

}  // namespace

RecordText ReadRecordFile(const std::filesystem::path& file, std::size_t limit) {
  RecordText r;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return r;
    r.found = RecordText::Found::Unusable;
    r.error =
        errno == ELOOP ? file.string() + " is a link" : Problem("cannot open " + file.string());
    return r;
  }
  r.found = RecordText::Found::Unusable;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    r.error = Problem("cannot read " + file.string());
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.error = file.string() + " is not a regular file";
    return r;
  }
  const auto tooLarge = [&] {
    r.error = file.string() + " is larger than " + std::to_string(limit) + " bytes";
    return r;
  };
  if (static_cast<std::uint64_t>(st.st_size) > limit) return tooLarge();
  // The size may have changed since: read at most one byte past the limit.
  std::string text(limit + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = Problem("cannot read " + file.string());
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit) return tooLarge();
  text.resize(got);
  r.found = RecordText::Found::Text;
  r.text = std::move(text);
  return r;
}

bool WriteRecordFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
  std::filesystem::path temporary;
  int made = -1;
  for (int attempt = 0; attempt < 16 && made < 0; ++attempt) {
    temporary = TemporaryName(file);
    made = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0 && errno != EEXIST) break;
  }
  Descriptor fd(made);
  if (fd.get() < 0) {
    error = Problem("cannot write beside " + file.string());
    return false;
  }
  const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  if (!written || !fd.Close()) {
    error = Problem("cannot write " + temporary.string());
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = Problem("cannot replace " + file.string());
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entries.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

}  // namespace engine
