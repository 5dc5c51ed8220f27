#pragma once
// Sound output. Silent when headless; clips are synthesised by the game.

namespace engine {

class Audio {
 public:
  explicit Audio(bool headless) : silent_(headless) {}
  bool silent() const { return silent_; }

 private:
  bool silent_;
};

}  // namespace engine
