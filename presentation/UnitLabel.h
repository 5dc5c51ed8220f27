#pragma once
// One line made of another text's value and a unit ("90 seconds"), centred as a whole. The
// source text keeps being written by whoever owns it (and is not drawn); this label follows
// it after every change.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace deepfin {

class UnitLabel : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> source;  // the value, e.g. "90"
  std::string unit;                  // e.g. " seconds", spacing included

 protected:
  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }

 private:
  void Follow();
  std::string followed_;
  bool hasFollowed_ = false;
};

}  // namespace deepfin
