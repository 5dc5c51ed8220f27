// The desktop icon painted at the sizes the install renders: a square of the size asked, clear
// in its rounded-off corners, opaque water inside, and the catalogue's first fish on it at every
// size (its body colour shows in the middle, even at 48 pixels).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/render/Paint.h"
#include "scenes/AppIcon.h"
#include "scenes/Catalogue.h"
#include "scenes/CatalogueArt.h"

namespace {

engine::Color At(const engine::PixelBuffer& buf, float fx, float fy) {
  const int x = static_cast<int>(fx * static_cast<float>(buf.width));
  const int y = static_cast<int>(fy * static_cast<float>(buf.height));
  return engine::Paint::Unpack(buf.rgba[static_cast<std::size_t>(y * buf.width + x)]);
}

// Whether `c` is near `want` in every colour channel (a shade's gradient moves it a little).
bool Near(engine::Color c, engine::Color want, float by) {
  return std::abs(c.r - want.r) < by && std::abs(c.g - want.g) < by && std::abs(c.b - want.b) < by;
}

TEST(AppIconTest, EachSizeIsASquareOfWaterWithTheFirstFishOnIt) {
  const deepfin::art::FishLook* fish = deepfin::FishLookAt(0);
  ASSERT_NE(fish, nullptr);
  for (int size : {48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    engine::PixelBuffer buf;
    deepfin::PaintAppIcon(buf, size);
    ASSERT_EQ(buf.width, size);
    ASSERT_EQ(buf.height, size);
    ASSERT_EQ(buf.rgba.size(), static_cast<std::size_t>(size * size));
    for (auto [x, y] : {std::pair{0.f, 0.f}, {0.99f, 0.f}, {0.f, 0.99f}, {0.99f, 0.99f}})
      EXPECT_EQ(At(buf, x, y).a, 0) << "corner " << x << ", " << y;
    for (auto [x, y] : {std::pair{0.5f, 0.1f}, {0.1f, 0.5f}, {0.9f, 0.5f}, {0.5f, 0.9f}})
      EXPECT_EQ(At(buf, x, y).a, 1) << "water at " << x << ", " << y;
    // The body's middle, between its top colour and its belly.
    const engine::Color body = At(buf, 0.55f, 0.5f);
    EXPECT_TRUE(Near(body, engine::Paint::Mix(fish->top, fish->belly, 0.5f), 0.25f))
        << body.r << " " << body.g << " " << body.b;
  }
}

}  // namespace
