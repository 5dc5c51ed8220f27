#pragma once
// Counts a number up (or down) on a text over about one game second, from its first frame.
// The text always reads a whole number: the count cut towards its start, exact at any size.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class ChangeTextSmoothly : public engine::Behaviour {
 public:
  int startingValue = 0;
  int finalValue = 0;
  // Progress of the count, raised by the game frame time towards 1; a scene value below 0
  // lengthens the count, 0 makes it last one second.
  float speed = 0;
  // The text on the same object when left unset.
  engine::Ref<engine::Text> text;

  // The number the count stands at: startingValue + (finalValue - startingValue) x speed (speed
  // within 0 to 1), cut towards startingValue; finalValue once speed reaches 1.
  std::int64_t Current() const;

 protected:
  void Start() override;

 private:
  engine::Sequence Count();
  void Write();
};

}  // namespace deepfin
