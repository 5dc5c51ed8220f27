#pragma once
// The desktop's platform services that keep records of their own: analytics in the profile's
// database, and the consent answer, the rating prompt and the reminder schedule in files of the
// data folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
struct Platform;
}

namespace app {

std::filesystem::path ConsentFile(const std::filesystem::path& dataDir);
std::filesystem::path ReviewFile(const std::filesystem::path& dataDir);
std::filesystem::path RemindersFile(const std::filesystem::path& dataDir);

// What a reminder's timer runs when it is due: this program's `reminders show` for the data
// folder (absolute paths, since a timer starts elsewhere); the reminder's id goes last.
std::vector<std::string> ReminderShowCommand(const std::filesystem::path& dataDir);

// Plugs the desktop's analytics, consent, rating prompt and reminders into `platform`, with
// their records in `dataDir` (the profile must already exist there). Analytics writes the
// profile's file only while `profileWritable` says so (main thread).
void UseDesktopServices(engine::Platform& platform, const std::filesystem::path& dataDir,
                        std::function<bool()> profileWritable);

}  // namespace app
