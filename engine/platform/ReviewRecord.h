#pragma once
// The desktop rating prompt's record in the data folder (`review.json`): whether the prompt was
// shown, and the stars given (0 for none), {"shown": true, "rating": 4}.

#include <filesystem>
#include <string>

namespace engine {

struct ReviewRecord {
  bool shown = false;
  int rating = 0;  // 0 to 5
};

// The record kept in `file`; a fresh one when there is none. A record that cannot be read or is
// not one of ours counts as shown (a prompt must never come twice because its record was
// damaged), with a warning in the log. A rating out of 0 to 5 reads as 0.
ReviewRecord ReadReviewRecord(const std::filesystem::path& file);
// Replaces the record; false with `error` when it cannot.
bool WriteReviewRecord(const std::filesystem::path& file, const ReviewRecord& record,
                       std::string& error);

}  // namespace engine
