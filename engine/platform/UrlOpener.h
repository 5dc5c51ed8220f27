#pragma once
// Opens a web or store page in the device's browser or store app.

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the platform could not open it (the failure is logged).
  virtual bool Open(const std::string& url) = 0;
};

// SDL_OpenURL: the desktop's default browser.
class SdlUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// Records what was opened.
class FakeUrlOpener : public UrlOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

}  // namespace engine
