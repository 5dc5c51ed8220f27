/*
 * Builds the default spdlog logger from a console sink, an optional rotating file and an optional
 * in-memory ring. Init assembles these, with hooks that check the log file around each open. The
 * capture functions share one ring; once it exists, a later Init adds it to its own logger too.
 * Init and CaptureForTests each replace the default logger, so the last call decides where lines
 * go.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::Log {
namespace {
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> capture;

// The sink opens its file by name, following links: before each open (at start and after each
// rotation) the name must hold a regular file or nothing, checked without following a link,
// and after it the file opened must be the one under that name.
spdlog::file_event_handlers RegularFileOnly() {
  spdlog::file_event_handlers h;
  h.before_open = [](const spdlog::filename_t& name) {
    // O_CREAT makes a missing file here, so the sink then finds a regular one; O_NONBLOCK keeps a
    // FIFO under that name from stalling the open.
    const int fd = ::open(
        name.c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
      throw spdlog::spdlog_ex(errno == ELOOP ? name + " is a link"
                                             : name + ": " + std::strerror(errno));
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) throw spdlog::spdlog_ex(name + " is not a regular file");
  };
  h.after_open = [](const spdlog::filename_t& name, std::FILE* file) {
    struct stat opened {
    }, named{};
    // lstat describes the name itself, so a link put there since the first check fails S_ISREG;
    // device and inode together identify one file.
    if (::fstat(::fileno(file), &opened) != 0 || ::lstat(name.c_str(), &named) != 0 ||
        !S_ISREG(named.st_mode) || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
      throw spdlog::spdlog_ex(name + " was replaced while it was opened");
  };
  return h;
}

}  // namespace

void Init(const std::filesystem::path& folder, bool quiet, FileLimits limits) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
  sinks.push_back(console);
  // Held until the new logger is the default, so the warning reaches the sinks that did open.
  std::string fileError;
  if (!folder.empty()) {
    try {
      auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          (folder / "deepfin.log").string(), limits.bytes, limits.rotated, false,
          RegularFileOnly());
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      fileError = e.what();
    }
  }
  if (capture) sinks.push_back(capture);
  auto logger = std::make_shared<spdlog::logger>("deepfin", sinks.begin(), sinks.end());
  // Applies to every sink, the shared ring included, replacing its shorter test pattern.
  logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
  logger->set_level(spdlog::level::debug);
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  if (!fileError.empty()) spdlog::warn("log file not written: {}", fileError);
}

void CaptureForTests() {
  if (!capture) capture = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
  capture->set_pattern("[%l] %v");
  auto logger = std::make_shared<spdlog::logger>("deepfin-test", capture);
  logger->set_level(spdlog::level::debug);
  spdlog::set_default_logger(logger);
}

std::vector<std::string> CapturedLines() {
  return capture ? capture->last_formatted() : std::vector<std::string>{};
}

void ClearCaptured() {
  if (!capture) return;
  // The installed logger still holds the old ring, so CaptureForTests must build another around
  // this empty one.
  capture = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
  CaptureForTests();
}

}  // namespace engine::Log
