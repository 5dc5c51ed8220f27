#pragma once
// The small records the desktop services keep in the data folder (consent, the review prompt,
// the reminders' schedule), written so that a crash or a full disk never leaves half a record:
// the new text goes to a file beside it, which then replaces the old one.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `text`. False, with `error` set and the old file untouched, when it
// cannot.
bool WriteRecordFile(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
