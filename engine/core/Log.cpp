/*
 * Builds spdlog loggers and installs them as the default, so callers use the plain spdlog
 * functions. Init and CaptureForTests each replace the default logger; an Init that follows
 * CaptureForTests also writes to the capture sink.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::Log {
namespace {
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> capture;
}

void Init(const std::filesystem::path& folder, bool quiet) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
  sinks.push_back(console);
  std::string fileError;
  if (!folder.empty()) {
    try {
      auto file =
          std::make_shared<spdlog::sinks::basic_file_sink_mt>((folder / "deepfin.log").string());
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      // Kept until the new logger is installed, so the warning reaches the new sinks.
      fileError = e.what();
    }
  }
  if (capture) sinks.push_back(capture);
  auto logger = std::make_shared<spdlog::logger>("deepfin", sinks.begin(), sinks.end());
  // This sets the pattern on every sink, so captured lines carry a timestamp until CaptureForTests
  // sets the short pattern again.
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
  // The buffer is emptied by replacing the sink; the current logger still holds the old one, so a
  // new logger is needed.
  capture = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
  CaptureForTests();
}

}  // namespace engine::Log
