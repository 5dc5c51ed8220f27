#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends; and a file's bytes.

#include <filesystem>
#include <string>

namespace deepfin::testing {

class TempFolder {
 public:
  // `prefix` starts the folder's name.
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole content of `file`; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace deepfin::testing
