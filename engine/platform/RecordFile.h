#pragma once
// The small records the desktop services keep in the data folder (consent, the review prompt,
// the reminders' schedule). Reading takes only a regular file of a few kilobytes, found under
// the record's own name (no link followed) and never waits: a FIFO, a device, a link or a huge
// file in its place reads as unusable. Writing never leaves half a record: the new text goes
// to a fresh file beside it (created by this call alone, no link followed), is synced, and then
// replaces the old one; the folder is synced after the rename.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Larger records are not ours: every record the game writes stays far below.
inline constexpr std::size_t kRecordFileLimit = 64 * 1024;

struct RecordText {
  enum class Found { None, Text, Unusable };
  Found found = Found::None;  // None: there is no file of that name
  std::string text;           // the whole file when Text
  std::string error;          // why it is Unusable, for the log
};

RecordText ReadRecordFile(const std::filesystem::path& file, std::size_t limit = kRecordFileLimit);

// Replaces `file` with `text`. False, with `error` set and the old file untouched, when it
// cannot.
bool WriteRecordFile(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
