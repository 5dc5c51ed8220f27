// Drawing through SDL's software renderer, read back pixel by pixel: screenshots, sprite
// placement and order, animator poses, scrolled textures, the interface, text, particle trails;
// the window under the dummy driver.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Paint.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

using engine::Camera;
using engine::Canvas;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::PixelBuffer;
using engine::RectTransform;
using engine::SpriteData;
using engine::SpriteRenderer;
using engine::Text;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kW = 800, kH = 450;   // canvas scale 1
constexpr float kPpu = kH / 10.0f;  // camera size 5: 45 pixels per world unit

const Color kBackground = Color::FromRgba8(10, 20, 40);
const Color kRed = Color::FromRgba8(255, 0, 0);
const Color kGreen = Color::FromRgba8(0, 255, 0);
const Color kBlue = Color::FromRgba8(0, 0, 255);

struct Rgb {
  int r, g, b;
  bool Near(Color c, int tolerance = 10) const {
    auto d = [](int v, float f) { return std::abs(v - static_cast<int>(f * 255 + 0.5f)); };
    return d(r, c.r) <= tolerance && d(g, c.g) <= tolerance && d(b, c.b) <= tolerance;
  }
};
std::ostream& operator<<(std::ostream& os, const Rgb& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Pixel (x, y) of a surface, y down.
Rgb At(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

// The pixel under a world point for the test camera at the origin.
Rgb AtWorld(SDL_Surface* s, Vec2 p) {
  return At(s, static_cast<int>(kW / 2 + p.x * kPpu), static_cast<int>(kH / 2 - p.y * kPpu));
}

engine::Sprite SolidSprite(Color c, int size = 64) {
  auto s = std::make_shared<SpriteData>();
  s->name = "solid";
  s->width = s->height = size;
  s->pixelsPerUnit = 64;
  s->paint = [c](PixelBuffer& buf) {
    std::fill(buf.rgba.begin(), buf.rgba.end(), engine::Paint::Pack(c));
  };
  return s;
}

// Left half red, right half green.
engine::Sprite HalvesSprite(Vec2 pivot) {
  auto s = std::make_shared<SpriteData>();
  s->name = "halves";
  s->pivot = pivot;
  s->paint = [](PixelBuffer& buf) {
    for (int y = 0; y < buf.height; ++y)
      for (int x = 0; x < buf.width; ++x)
        buf.rgba[static_cast<std::size_t>(y * buf.width + x)] =
            engine::Paint::Pack(x < buf.width / 2 ? kRed : kGreen);
  };
  return s;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Render : public deepfin::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    e->render().SetSize(kW, kH);
    GameObject* cam = e->CreateObject("camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
  }
  void TearDown() override {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    EngineFixture::TearDown();
  }

  SpriteRenderer* AddSprite(engine::Sprite sprite, Vec3 at, int order = 0) {
    GameObject* o = e->CreateObject("sprite");
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
  }
  GameObject* CanvasObject() {
    if (!canvas) canvas = e->CreateObject("canvas")->AddComponent<Canvas>();
    return &canvas->gameObject();
  }
  // A rectangle in canvas units, anchored and pivoted at `anchor` of the canvas.
  RectTransform* AddRect(Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = e->CreateObject("element", CanvasObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }

  // Draws the engine's current state with one renderer kept across calls.
  SDL_Surface* Draw() {
    if (!surface) {
      surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
      renderer = SDL_CreateSoftwareRenderer(surface.get());
      drawer = std::make_unique<engine::SdlRenderer>(renderer);
    }
    drawer->Draw(*e);
    SDL_RenderFlush(renderer);
    return surface.get();
  }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  Surface surface;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::SdlRenderer> drawer;
};

TEST_F(Render, ScreenshotOfASceneDecodesWithItsSpriteAndImage) {
  AddSprite(SolidSprite(kRed), {0, 0, 0});
  AddRect({0, 0}, {0, 0}, {40, 40})->gameObject().AddComponent<Image>()->color = kGreen;
  // See-through over the sprite: blending must not leave the picture see-through.
  AddSprite(SolidSprite(Color{0, 0, 1, 0.3f}, 16), {0.4f, 0.4f, 0}, 1);
  Frames(1);

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("deepfin-render-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "shot.png";
  ASSERT_EQ(engine::Screenshot::Save(*e, file), "");

  Surface png(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, kW);
  EXPECT_EQ(png->h, kH);
  EXPECT_TRUE(At(png.get(), kW / 2, kH / 2).Near(kRed)) << At(png.get(), kW / 2, kH / 2);
  EXPECT_TRUE(At(png.get(), 5, kH - 5).Near(kGreen)) << At(png.get(), 5, kH - 5);
  EXPECT_TRUE(At(png.get(), 45, kH - 5).Near(kBackground)) << "the image is 40 pixels wide";
  EXPECT_TRUE(At(png.get(), kW / 2 + 40, kH / 2).Near(kBackground)) << "the sprite is 45 wide";
  int seeThrough = 0;
  for (int y = 0; y < png->h; ++y)
    for (int x = 0; x < png->w; ++x) {
      Uint32 v = 0;
      std::memcpy(&v, static_cast<Uint8*>(png->pixels) + y * png->pitch + x * 4, 4);
      Uint8 r, g, b, a;
      SDL_GetRGBA(v, png->format, &r, &g, &b, &a);
      seeThrough += a != 255;
    }
  EXPECT_EQ(seeThrough, 0);
  std::filesystem::remove_all(dir);

  std::string error = engine::Screenshot::Save(*e, "/nonexistent-folder/shot.png");
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// The halves sprite posed in different ways; a probe point in world units names the half
// expected there.
TEST_F(Render, SpritePoseFollowsPivotScaleRotationAndFlip) {
  struct Case {
    const char* name;
    Vec2 pivot;
    Vec3 scale;
    float degrees;
    bool flipX;
    Vec2 probe;
    Color expected;
  };
  const Case cases[] = {
      {"plain left", {0.5f, 0.5f}, {1, 1, 1}, 0, false, {-0.3f, 0}, kRed},
      {"plain right", {0.5f, 0.5f}, {1, 1, 1}, 0, false, {0.3f, 0}, kGreen},
      {"scaled 2", {0.5f, 0.5f}, {2, 2, 1}, 0, false, {-0.8f, 0}, kRed},
      {"mirrored by scale", {0.5f, 0.5f}, {-1, 1, 1}, 0, false, {-0.3f, 0}, kGreen},
      {"mirrored by flag", {0.5f, 0.5f}, {1, 1, 1}, 0, true, {-0.3f, 0}, kGreen},
      {"flag and scale cancel", {0.5f, 0.5f}, {-1, 1, 1}, 0, true, {-0.3f, 0}, kRed},
      {"quarter turn left", {0.5f, 0.5f}, {1, 1, 1}, 90, false, {0, -0.3f}, kRed},
      {"quarter turn top", {0.5f, 0.5f}, {1, 1, 1}, 90, false, {0, 0.3f}, kGreen},
      {"turned and mirrored", {0.5f, 0.5f}, {-1, 1, 1}, 90, false, {0, -0.3f}, kGreen},
      {"pivot bottom left", {0, 0}, {1, 1, 1}, 0, false, {0.25f, 0.5f}, kRed},
      {"pivot bottom left, outside", {0, 0}, {1, 1, 1}, 0, false, {-0.25f, 0.5f}, kBackground},
      {"pivot bottom left, mirrored", {0, 0}, {-1, 1, 1}, 0, false, {-0.25f, 0.5f}, kRed},
      {"pivot bottom left, mirrored far", {0, 0}, {-1, 1, 1}, 0, false, {-0.75f, 0.5f}, kGreen},
  };
  SpriteRenderer* r = AddSprite(HalvesSprite({0.5f, 0.5f}), {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->sprite = HalvesSprite(c.pivot);
    r->flipX = c.flipX;
    r->transform().SetLocalScale(c.scale);
    r->transform().SetRotation(engine::Quat::AroundZ(c.degrees));
    Rgb got = AtWorld(Draw(), c.probe);
    EXPECT_TRUE(got.Near(c.expected)) << got;
  }
}

TEST_F(Render, SpritesFollowTheCameraTintAndSortingOrder) {
  SpriteRenderer* low = AddSprite(SolidSprite(kRed), {0, 0, 0}, 5);
  SpriteRenderer* high = AddSprite(SolidSprite(kBlue), {0, 0, 0}, 0);
  EXPECT_TRUE(AtWorld(Draw(), {0, 0}).Near(kRed)) << "order 5 draws over order 0";
  low->sortingOrder = 0;
  EXPECT_TRUE(AtWorld(Draw(), {0, 0}).Near(kBlue)) << "equal orders: registration order";

  high->color = Color{0, 0, 1, 0.5f};  // half the blue over the red
  Rgb mixed = AtWorld(Draw(), {0, 0});
  EXPECT_NEAR(mixed.r, 128, 10);
  EXPECT_NEAR(mixed.b, 128, 10);
  high->SetFloat("_Cutoff", 1);
  EXPECT_TRUE(AtWorld(Draw(), {0, 0}).Near(kRed)) << "fully dissolved";

  camera->transform().SetPosition({3, 0, -10});
  EXPECT_TRUE(AtWorld(Draw(), {-3, 0}).Near(kRed)) << "the world moves left under the camera";
  high->gameObject().SetActive(false);
  low->SetEnabled(false);
  EXPECT_TRUE(AtWorld(Draw(), {-3, 0}).Near(kBackground));
}

// A red body of one unit with an animator, a small blue fin 1.5 units ahead on a child; each
// case drives the animator, waits, and probes a world point.
TEST_F(Render, AnimatorPosesItsSpritesWithoutMovingThem) {
  enum class Expect { Red, Blue, Background, FadedRed, FadedBlue };
  struct Case {
    const char* name;
    float mirror;  // the body's x scale
    std::function<void(engine::Animator&)> drive;
    float seconds;
    Vec2 probe;
    Expect expected;
  };
  auto bite = [](engine::Animator& a) { a.Play("Attack"); };
  auto die = [](engine::Animator& a) { a.SetBool("death", true); };
  auto rest = [](engine::Animator&) {};
  const Case cases[] = {
      {"rest: fin in place", 1, rest, 0.1f, {1.5f, 0}, Expect::Blue},
      {"rest: body edge", 1, rest, 0.1f, {0.6f, 0}, Expect::Background},
      {"bite: body reaches forward", 1, bite, 0.1f, {0.6f, 0}, Expect::Red},
      {"bite: the fin is carried ahead", 1, bite, 0.1f, {1.5f, 0}, Expect::Background},
      {"bite: the fin's new place", 1, bite, 0.1f, {1.93f, 0}, Expect::Blue},
      {"bite, mirrored: forward is left", -1, bite, 0.1f, {-0.6f, 0}, Expect::Red},
      {"bite, mirrored: behind stays", -1, bite, 0.1f, {0.58f, 0}, Expect::Background},
      {"bite over", 1, bite, 0.4f, {0.6f, 0}, Expect::Background},
      {"dead: faded body", 1, die, 1, {0, 0}, Expect::FadedRed},
      {"dead: tilted fin", 1, die, 1, {0.18f, 1.03f}, Expect::FadedBlue},
      {"dead: fin gone from its place", 1, die, 1, {1.5f, 0}, Expect::Background},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer* body = AddSprite(SolidSprite(kRed), {0, 0, 0});
    body->transform().SetLocalScale({c.mirror, 1, 1});
    auto* animator = body->gameObject().AddComponent<engine::Animator>();
    SpriteRenderer* fin = AddSprite(SolidSprite(kBlue, 16), {0, 0, 0}, 1);
    fin->transform().SetParent(&body->transform(), false);
    fin->transform().SetLocalPosition({1.5f, 0, 0});
    c.drive(*animator);
    Seconds(c.seconds);
    Rgb got = AtWorld(Draw(), c.probe);
    switch (c.expected) {
      case Expect::Red:
        EXPECT_TRUE(got.Near(kRed)) << got;
        break;
      case Expect::Blue:
        EXPECT_TRUE(got.Near(kBlue)) << got;
        break;
      case Expect::Background:
        EXPECT_TRUE(got.Near(kBackground)) << got;
        break;
      case Expect::FadedRed:
        EXPECT_TRUE(got.r > 60 && got.r < 200 && got.g < 40) << got;
        break;
      case Expect::FadedBlue:
        EXPECT_TRUE(got.b > 60 && got.b < 200 && got.r < 40) << got;
        break;
    }
    EXPECT_EQ(fin->transform().position(), (Vec3{1.5f * c.mirror, 0, 0})) << "drawn, not moved";
    EXPECT_EQ(body->transform().localScale(), (Vec3{c.mirror, 1, 1}));
    EXPECT_EQ(body->transform().rotation().EulerAngles(), (Vec3{0, 0, 0}));
    e->DestroyImmediate(&body->gameObject());
  }
}

// Quarters: top left red, top right green, bottom left blue, bottom right white.
engine::Sprite QuartersSprite() {
  auto s = std::make_shared<SpriteData>();
  s->name = "quarters";
  s->paint = [](PixelBuffer& buf) {
    for (int y = 0; y < buf.height; ++y)
      for (int x = 0; x < buf.width; ++x) {
        bool right = x >= buf.width / 2, bottom = y >= buf.height / 2;
        Color c = bottom ? (right ? Color{1, 1, 1, 1} : kBlue) : (right ? kGreen : kRed);
        buf.rgba[static_cast<std::size_t>(y * buf.width + x)] = engine::Paint::Pack(c);
      }
  };
  return s;
}

// The offsets move the texture across the sprite's rectangle, which it fills repeated: at
// offset x the column u (0 to 1 from the left) shows texture column u + x, wrapped; likewise
// upwards for y.
// Large sprites are drawn from stretched copies kept between frames, and one-colour ones only
// where they cover the output: both must keep the sprite's place, size and tint, at the
// output's edge too, and a sprite shown at two sizes at once shows both.
TEST_F(Render, LargeSpritesKeepTheirPlaceSizeAndTintAcrossFrames) {
  // The output's left edge is at x -8.89. Red from -10.5 to -8.5, green on to -6.5.
  SpriteRenderer* r = AddSprite(HalvesSprite({0.5f, 0.5f}), {-8.5f, 0, 0});
  r->transform().SetLocalScale({4, 4, 1});
  for (int frame = 0; frame < 2; ++frame) {
    SDL_Surface* s = Draw();
    EXPECT_TRUE(AtWorld(s, {-8.7f, 0}).Near(kRed)) << AtWorld(s, {-8.7f, 0});
    EXPECT_TRUE(AtWorld(s, {-7, 1.8f}).Near(kGreen)) << AtWorld(s, {-7, 1.8f});
    EXPECT_TRUE(AtWorld(s, {-6.3f, 0}).Near(kBackground)) << AtWorld(s, {-6.3f, 0});
    EXPECT_TRUE(AtWorld(s, {-7, 2.2f}).Near(kBackground)) << AtWorld(s, {-7, 2.2f});
  }
  r->transform().SetLocalScale({5, 5, 1});  // to -6
  EXPECT_TRUE(AtWorld(Draw(), {-6.3f, 0}).Near(kGreen)) << "grown";
  r->color = Color{1, 1, 1, 0.5f};
  // Tinted by SDL, then from a kept tinted copy.
  for (int frame = 0; frame < engine::TextureCache::kTintedAfterFrames + 2; ++frame) {
    Rgb half = AtWorld(Draw(), {-7, 0});
    EXPECT_NEAR(half.g, (255 + 20) / 2, 4) << half << " in frame " << frame;
    EXPECT_NEAR(half.r, 5, 4) << half << " in frame " << frame;
  }

  SpriteRenderer* twin = AddSprite(r->sprite, {6, 0, 0});
  twin->transform().SetLocalScale({4, 4, 1});  // 4 to 8, at the right edge
  SDL_Surface* s = Draw();
  EXPECT_TRUE(AtWorld(s, {7.5f, 0}).Near(kGreen)) << AtWorld(s, {7.5f, 0});
  EXPECT_TRUE(AtWorld(s, {4.5f, 0}).Near(kRed)) << AtWorld(s, {4.5f, 0});
  EXPECT_TRUE(AtWorld(s, {3.7f, 0}).Near(kBackground)) << AtWorld(s, {3.7f, 0});

  // Deep water reaching far off the output, half see-through: the part that shows, no more.
  SpriteRenderer* deep = AddSprite(SolidSprite(kBlue, 8), {0, -23, 0}, 10);
  deep->color = Color{1, 1, 1, 0.5f};
  deep->transform().SetLocalScale({400, 40, 1});  // 50 x 5 world units: y -25.5 to -20.5
  EXPECT_TRUE(AtWorld(Draw(), {0, 0}).Near(kBackground)) << "it ends far below the output";
  deep->transform().SetPosition({0, -4, 0});  // up to -1.5
  s = Draw();
  Rgb mixed = AtWorld(s, {0, -2});
  EXPECT_NEAR(mixed.b, (255 + 40) / 2, 10) << mixed;
  EXPECT_TRUE(AtWorld(s, {0, -1.3f}).Near(kBackground)) << AtWorld(s, {0, -1.3f});
  deep->transform().SetPosition({0, 4, 0});  // from 1.5 up past the top
  s = Draw();
  EXPECT_NEAR(AtWorld(s, {0, 2}).b, mixed.b, 2);
  EXPECT_TRUE(AtWorld(s, {0, 1.3f}).Near(kBackground)) << AtWorld(s, {0, 1.3f});
}

// A picture larger than the output is drawn only where it is not see-through, and its opaque
// columns or rows unblended: neither may move what shows, mirrored or not, and a translucent
// part still blends.
TEST_F(Render, LargePicturesShowTheirSeeThroughAndOpaqueParts) {
  const Color kHalfGreen{0, 1, 0, 0.5f};
  auto sprite = std::make_shared<SpriteData>();
  sprite->name = "edge";
  // Columns: see-through, then half see-through green, then opaque red; rows alike for `rows`.
  auto paintBands = [&](bool rows) {
    return [rows, kHalfGreen](PixelBuffer& buf) {
      for (int y = 0; y < buf.height; ++y)
        for (int x = 0; x < buf.width; ++x) {
          const int at = rows ? buf.height - 1 - y : x, of = rows ? buf.height : buf.width;
          const Color c = at < of / 4 ? Color{0, 0, 0, 0} : at < of / 2 ? kHalfGreen : kRed;
          buf.rgba[static_cast<std::size_t>(y * buf.width + x)] = engine::Paint::Pack(c);
        }
    };
  };
  struct Case {
    const char* name;
    bool rows, flip;
    Vec2 clear, half, red;  // world points where each band shows
  };
  // 64 texels over 20 world units (900 pixels): bands from -10, -5 and 0 from the centre,
  // which rows place at y 3. The translucent band is probed close to the opaque one.
  const Case cases[] = {
      {"columns", false, false, {-7, 0}, {-0.3f, 0}, {4, 0}},
      {"columns mirrored", false, true, {7, 0}, {0.3f, 0}, {-4, 0}},
      {"rows", true, false, {0, -3.5f}, {0, 2.7f}, {0, 4}},
  };
  SpriteRenderer* r = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sprite->paint = paintBands(c.rows);
    auto fresh = std::make_shared<SpriteData>(*sprite);
    if (r) e->Destroy(&r->gameObject());
    r = AddSprite(fresh, c.rows ? Vec3{0, 3, 0} : Vec3{0, 0, 0});
    r->transform().SetLocalScale({20, 20, 1});
    r->flipX = c.flip;
    Frames(1);
    SDL_Surface* s = Draw();
    EXPECT_TRUE(AtWorld(s, c.clear).Near(kBackground)) << AtWorld(s, c.clear);
    Rgb half = AtWorld(s, c.half);
    EXPECT_NEAR(half.g, (255 + 20) / 2, 8) << half;
    EXPECT_NEAR(half.b, 40 / 2, 8) << half;
    EXPECT_TRUE(AtWorld(s, c.red).Near(kRed, 2)) << AtWorld(s, c.red);
  }
}

// The output is cleared to the camera's colour unless the first picture covers all of it:
// nothing of an earlier frame may show where a picture no longer covers, or through one.
TEST_F(Render, NoEarlierFrameShowsAroundOrThroughTheFirstPicture) {
  SpriteRenderer* sea = AddSprite(SolidSprite(kRed, 8), {0, 0, 0}, -100);
  sea->transform().SetLocalScale({200, 200, 1});  // 25 world units: the whole output
  EXPECT_TRUE(AtWorld(Draw(), {-8.5f, 0}).Near(kRed));
  sea->transform().SetPosition({5, 0, 0});  // from -7.5
  EXPECT_TRUE(AtWorld(Draw(), {-8.5f, 0}).Near(kBackground)) << AtWorld(Draw(), {-8.5f, 0});
  sea->transform().SetPosition({0, 0, 0});
  Draw();
  sea->color = Color{1, 1, 1, 0.5f};
  Rgb through = AtWorld(Draw(), {0, 0});
  EXPECT_NEAR(through.r, (255 + 10) / 2, 8) << through;
  EXPECT_NEAR(through.b, 40 / 2, 8) << through;
}

TEST_F(Render, ScrolledTexturesWrapAcrossTheirSprite) {
  const Color kWhite{1, 1, 1, 1};
  struct Case {
    const char* name;
    Vec2 offset;
    float scale, degrees;
    bool flipX;
    Vec2 probe;  // world units
    Color expected;
  };
  const Case cases[] = {
      {"still", {0, 0}, 1, 0, false, {-0.3f, 0.3f}, kRed},
      {"half across swaps the sides", {0.5f, 0}, 1, 0, false, {-0.3f, 0.3f}, kGreen},
      {"half across, right", {0.5f, 0}, 1, 0, false, {0.3f, 0.3f}, kRed},
      {"a quarter: left edge", {0.25f, 0}, 1, 0, false, {-0.4f, 0.3f}, kRed},
      {"a quarter: left of centre", {0.25f, 0}, 1, 0, false, {-0.1f, 0.3f}, kGreen},
      {"a quarter: wrapped in at the right", {0.25f, 0}, 1, 0, false, {0.4f, 0.3f}, kRed},
      {"wrapped from past one", {1.25f, 0}, 1, 0, false, {-0.1f, 0.3f}, kGreen},
      {"half up swaps top and bottom", {0, 0.5f}, 1, 0, false, {-0.3f, 0.3f}, kBlue},
      {"a quarter up: top", {0, 0.25f}, 1, 0, false, {-0.3f, 0.4f}, kBlue},
      {"a quarter up: above centre", {0, 0.25f}, 1, 0, false, {-0.3f, 0.1f}, kRed},
      {"a quarter up: below centre", {0, 0.25f}, 1, 0, false, {-0.3f, -0.2f}, kRed},
      {"both", {0.5f, 0.5f}, 1, 0, false, {-0.3f, 0.3f}, kWhite},
      {"mirrored", {0.25f, 0}, 1, 0, true, {0.1f, 0.3f}, kGreen},
      {"mirrored, wrapped", {0.25f, 0}, 1, 0, true, {-0.4f, 0.3f}, kRed},
      {"turned a quarter", {0.5f, 0}, 1, 90, false, {0.2f, -0.3f}, kWhite},
      {"larger than the view", {0.35f, 0}, 30, 0, false, {-6, 3}, kGreen},
      {"larger than the view, mirrored", {0.35f, 0}, 30, 0, true, {-6, 3}, kRed},
      {"larger than the view, up", {0, 0.25f}, 30, 0, false, {-3, -1}, kRed},
  };
  SpriteRenderer* r = AddSprite(QuartersSprite(), {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->SetFloat("_OffsetX", c.offset.x);
    r->SetFloat("_OffsetY", c.offset.y);
    r->flipX = c.flipX;
    r->transform().SetLocalScale({c.scale, c.scale, 1});
    r->transform().SetRotation(engine::Quat::AroundZ(c.degrees));
    Rgb got = AtWorld(Draw(), c.probe);
    EXPECT_TRUE(got.Near(c.expected)) << got;
  }
}

TEST_F(Render, ImagesFillTheirRectangleAndShowTheirSprite) {
  auto* bar = AddRect({0, 1}, {10, -10}, {200, 20})->gameObject().AddComponent<Image>();
  bar->color = kGreen;
  bar->filled = true;
  bar->fillAmount = 0.25f;
  auto* icon = AddRect({1, 0}, {0, 0}, {64, 64})->gameObject().AddComponent<Image>();
  icon->sprite = HalvesSprite({0.5f, 0.5f});
  icon->color = Color{1, 1, 1, 1};
  RectTransform* hidden = AddRect({0.5f, 0.5f}, {0, 0}, {50, 50});
  hidden->gameObject().AddComponent<Image>()->color = kBlue;
  hidden->gameObject().SetActive(false);

  SDL_Surface* s = Draw();
  EXPECT_TRUE(At(s, 20, 20).Near(kGreen)) << At(s, 20, 20);
  EXPECT_TRUE(At(s, 55, 20).Near(kGreen)) << "a quarter of 200 is 50";
  EXPECT_TRUE(At(s, 65, 20).Near(kBackground)) << At(s, 65, 20);
  EXPECT_TRUE(At(s, kW - 50, kH - 32).Near(kRed)) << At(s, kW - 50, kH - 32);
  EXPECT_TRUE(At(s, kW - 14, kH - 32).Near(kGreen)) << At(s, kW - 14, kH - 32);
  EXPECT_TRUE(At(s, kW / 2, kH / 2).Near(kBackground)) << "inactive images are not drawn";

  // A render size other than the output's: rectangles are scaled from one to the other.
  e->render().SetSize(kW / 2, kH / 2);
  s = Draw();
  EXPECT_TRUE(At(s, 20, 20).Near(kGreen)) << "drawn scaled to the 800 x 450 output";
  EXPECT_TRUE(At(s, 65, 20).Near(kBackground)) << At(s, 65, 20);
  e->render().SetSize(kW, kH);

  // Tinted, see-through and of one colour: the same colours in every frame, whether SDL tints
  // the copy or a tinted copy is kept (once drawn alike for a few frames).
  icon->color = Color{0.5f, 1, 1, 0.5f};
  auto* panel = AddRect({0, 0}, {100, 100}, {60, 40})->gameObject().AddComponent<Image>();
  panel->sprite = SolidSprite(Color{1, 1, 1, 1}, 8);
  panel->color = Color{0, 0, 1, 0.5f};
  const Color halfRed = Color::FromRgba8((128 + 10) / 2, 20 / 2, 40 / 2);
  const Color halfBlue = Color::FromRgba8(10 / 2, 20 / 2, (255 + 40) / 2);
  for (int frame = 0; frame < engine::TextureCache::kTintedAfterFrames + 2; ++frame) {
    SCOPED_TRACE(frame);
    s = Draw();
    EXPECT_TRUE(At(s, kW - 50, kH - 32).Near(halfRed, 4)) << At(s, kW - 50, kH - 32);
    EXPECT_TRUE(At(s, 130, kH - 120).Near(halfBlue, 4)) << At(s, 130, kH - 120);
    EXPECT_TRUE(At(s, 165, kH - 120).Near(kBackground)) << "60 wide";
  }
}

// Ink of a text: the pixels in its rectangle that are not background, and their mean x.
struct Ink {
  int count = 0;
  double meanX = 0;
};
Ink InkIn(SDL_Surface* s, SDL_Rect r) {
  Ink ink;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (!At(s, x, y).Near(kBackground, 30)) {
        ++ink.count;
        ink.meanX += x;
      }
  if (ink.count) ink.meanX /= ink.count;
  return ink;
}

TEST_F(Render, TextIsDrawnInsideItsRectangleWithItsAlignment) {
  struct Case {
    Text::Align align;
    const char* text;
    double minMeanX, maxMeanX;  // the rectangle spans x 200 to 600
  };
  const Case cases[] = {
      {Text::Align::Left, "Score 42", 200, 330},
      {Text::Align::Center, "Score 42", 360, 440},
      {Text::Align::Right, "Score 42", 470, 600},
      {Text::Align::Center, "two\nlines", 360, 440},
  };
  RectTransform* rt = AddRect({0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->fontSize = 32;
  text->color = Color{1, 1, 1, 1};
  const SDL_Rect inside{200, 175, 400, 100}, above{200, 60, 400, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->alignment = c.align;
    text->text = c.text;
    SDL_Surface* s = Draw();
    ASSERT_EQ(drawer->textError(), "");
    Ink ink = InkIn(s, inside);
    EXPECT_GT(ink.count, 150);
    EXPECT_GE(ink.meanX, c.minMeanX);
    EXPECT_LE(ink.meanX, c.maxMeanX);
    EXPECT_EQ(InkIn(s, above).count, 0);
  }
  text->text = "";
  EXPECT_EQ(InkIn(Draw(), inside).count, 0);
}

// A turned element is drawn turned about its pivot, and carries its children along: a sprite,
// a plain colour and a text.
TEST_F(Render, TurnedImagesAndTextsAreDrawnTurnedAboutTheirPivot) {
  // A 160 x 160 disc at the centre, left half red and right half green; a blue tag 20 x 20 at
  // its right edge; a text across it.
  RectTransform* disc = AddRect({0.5f, 0.5f}, {0, 0}, {160, 160});
  disc->pivot = {0.5f, 0.5f};
  auto* face = disc->gameObject().AddComponent<Image>();
  face->sprite = HalvesSprite({0.5f, 0.5f});
  face->color = Color{1, 1, 1, 1};
  GameObject* tag = e->CreateObject("tag", &disc->gameObject());
  auto* tagRect = tag->AddComponent<RectTransform>();
  tagRect->anchorMin = tagRect->anchorMax = {1, 0.5f};
  tagRect->anchoredPosition = {-10, 0};
  tagRect->sizeDelta = {20, 20};
  tag->AddComponent<Image>()->color = kBlue;

  const int cx = kW / 2, cy = kH / 2;
  SDL_Surface* s = Draw();
  EXPECT_TRUE(At(s, cx - 40, cy).Near(kRed)) << At(s, cx - 40, cy);
  EXPECT_TRUE(At(s, cx + 70, cy).Near(kBlue)) << At(s, cx + 70, cy);

  // A quarter turn counter-clockwise: the left half goes down, the tag to the top.
  disc->transform().SetLocalRotation(engine::Quat::AroundZ(90));
  s = Draw();
  EXPECT_TRUE(At(s, cx, cy + 40).Near(kRed)) << At(s, cx, cy + 40);
  EXPECT_TRUE(At(s, cx, cy - 40).Near(kGreen)) << At(s, cx, cy - 40);
  EXPECT_TRUE(At(s, cx, cy - 70).Near(kBlue)) << At(s, cx, cy - 70);
  EXPECT_FALSE(At(s, cx + 70, cy).Near(kBlue)) << "the tag left the right edge";

  // An eighth of a turn: the square's corners along the axes stick out past its sides, and the
  // corners of the unturned square are bare.
  disc->transform().SetLocalRotation(engine::Quat::AroundZ(45));
  s = Draw();
  EXPECT_FALSE(At(s, cx + 105, cy).Near(kBackground)) << "a corner at 113 px";
  EXPECT_TRUE(At(s, cx + 75, cy - 75).Near(kBackground)) << At(s, cx + 75, cy - 75);

  // A text turned a quarter stands upright through the centre.
  face->color.a = 0;
  tag->SetActive(false);
  GameObject* caption = e->CreateObject("caption", &disc->gameObject());
  auto* captionRect = caption->AddComponent<RectTransform>();
  captionRect->sizeDelta = {300, 40};
  auto* text = caption->AddComponent<Text>();
  text->text = "WHEEL OF LUCK";
  text->fontSize = 28;
  text->color = Color{1, 1, 1, 1};
  disc->transform().SetLocalRotation(engine::Quat::AroundZ(90));
  s = Draw();
  ASSERT_EQ(drawer->textError(), "");
  const Ink upright = InkIn(s, {cx - 25, cy - 150, 50, 300});
  EXPECT_GT(upright.count, 150);
  EXPECT_EQ(InkIn(s, {cx - 150, cy - 20, 110, 40}).count, 0) << "nothing left where it lay";
}

// Whether some pixel within `half` world units of `p` passes `test`.
template <typename Test>
bool AnyNear(SDL_Surface* s, Vec2 p, float half, Test test) {
  int cx = static_cast<int>(kW / 2 + p.x * kPpu), cy = static_cast<int>(kH / 2 - p.y * kPpu);
  int h = static_cast<int>(half * kPpu);
  for (int y = std::max(0, cy - h); y <= std::min(kH - 1, cy + h); ++y)
    for (int x = std::max(0, cx - h); x <= std::min(kW - 1, cx + h); ++x)
      if (test(At(s, x, y))) return true;
  return false;
}

// SDL's own allocations, counted through its memory hooks while a test draws.
std::atomic<long> sdlAllocations{0};
SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;
void* CountingMalloc(size_t n) {
  ++sdlAllocations;
  return sdlMalloc(n);
}
void* CountingCalloc(size_t n, size_t size) {
  ++sdlAllocations;
  return sdlCalloc(n, size);
}
void* CountingRealloc(void* p, size_t n) {
  ++sdlAllocations;
  return sdlRealloc(p, n);
}
// The counting functions hand on to SDL's own, so memory taken before or after is freed alike.
struct CountSdlAllocations {
  CountSdlAllocations() {
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, sdlFree);
    sdlAllocations = 0;
  }
  ~CountSdlAllocations() { SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree); }
};

// The software renderer stretches, tints, turns and flips a copy through buffers it allocates
// for that copy; a steady scene of such sprites (two of them sharing a picture at different
// sizes, one wider than the output), particles and a turned, stretched image draws with none
// once the caches are warm.
TEST_F(Render, ASteadySceneDrawsWithoutSdlAllocatingPerCopy) {
  engine::Sprite shared = HalvesSprite({0.5f, 0.5f});
  struct Placed {
    engine::Sprite sprite;
    Vec3 at, scale;
    float degrees;
    bool flipX;
    Color tint;
  };
  const Placed placed[] = {
      {shared, {-3, 1, 0}, {1.3f, 1.3f, 1}, 0, false, Color{1, 1, 1, 0.7f}},
      {shared, {-1, 1, 0}, {0.8f, 0.8f, 1}, 30, false, Color{1, 1, 1, 1}},
      {HalvesSprite({0.5f, 0.5f}), {1, 1, 0}, {-1.5f, 1, 1}, 0, false, Color{0.5f, 1, 1, 1}},
      {HalvesSprite({0.3f, 0.6f}), {3, 1, 0}, {1.1f, 0.9f, 1}, -50, true, Color{1, 1, 1, 0.5f}},
      {HalvesSprite({0.5f, 0.5f}), {0, -3, 0}, {30, 2, 1}, 0, false, Color{1, 1, 1, 0.8f}},
  };
  for (const Placed& p : placed) {
    SpriteRenderer* r = AddSprite(p.sprite, p.at);
    r->transform().SetLocalScale(p.scale);
    r->transform().SetRotation(engine::Quat::AroundZ(p.degrees));
    r->flipX = p.flipX;
    r->color = p.tint;
  }
  auto* ps = e->CreateObject("trail")->AddComponent<engine::ParticleSystem>();
  ps->rate = 30;
  ps->Play();
  RectTransform* rt = AddRect({0.5f, 0.5f}, {100, 50}, {160, 90});
  rt->transform().SetRotation(engine::Quat::AroundZ(20));
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = HalvesSprite({0.5f, 0.5f});
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    Draw();
  }
  long drawn = 0;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    CountSdlAllocations count;
    Draw();
    drawn += sdlAllocations;
  }
  EXPECT_EQ(drawn, 0);
  SDL_Surface* s = Draw();
  EXPECT_TRUE(AtWorld(s, {-3.3f, 1}).Near(kRed, 80)) << "still drawn: " << AtWorld(s, {-3.3f, 1});
}

// A playing system on an object that crosses the view leaves a fading trail behind it only.
// The engine moves the particles in its frames, so the first picture drawn already shows the
// trail of the frames before it.
TEST_F(Render, ParticleTrailsFollowTheirObjectAndFadeWhenStopped) {
  GameObject* fish = e->CreateObject("fish");
  fish->transform().SetPosition({-3, 0, 0});
  AddSprite(SolidSprite(kRed, 16), {-3, 0, 0}, 0)->transform().SetParent(&fish->transform());
  auto* ps = fish->AddComponent<engine::ParticleSystem>();
  ps->color = Color{1, 1, 0, 1};
  ps->rate = 60;
  ps->lifetime = 1;
  ps->size = 0.3f;
  ps->Play();
  for (int i = 0; i <= 30; ++i) {
    fish->transform().SetPosition({-3 + 0.2f * static_cast<float>(i), 0, 0});
    Frames(1);
  }
  auto yellowish = [](Rgb p) { return p.r > 60 && p.g > 60 && p.b < p.r / 2; };
  auto notBackground = [](Rgb p) { return !p.Near(kBackground); };
  SDL_Surface* s = Draw();
  EXPECT_TRUE(AnyNear(s, {1.5f, 0}, 0.2f, yellowish));
  EXPECT_TRUE(AnyNear(s, {-1, 0}, 0.2f, yellowish));
  EXPECT_FALSE(AnyNear(s, {4.5f, 0}, 0.5f, notBackground)) << "nothing ahead of the object";
  EXPECT_TRUE(AtWorld(s, {3, 0}).Near(kRed)) << "the trail draws below its object's sprite";
  EXPECT_FALSE(AnyNear(s, {0, 2}, 0.5f, notBackground)) << "drift is slight";

  ps->Stop();
  Frames(60);
  s = Draw();
  for (float x = -3.5f; x <= 2.5f; x += 0.5f)
    EXPECT_TRUE(AtWorld(s, {x, 0}).Near(kBackground)) << "faded at x " << x;
  EXPECT_FALSE(AnyNear(s, {0, 0}, 2.5f, yellowish));
}

}  // namespace

TEST(RenderWindow, OpensUnderTheDummyDriverAndFeedsTheEngine) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  engine::Engine e;
  std::string error;
  auto window = engine::Window::Open({}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(window->pixelWidth(), 1280);
  EXPECT_EQ(window->pixelHeight(), 720);

  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&ev);
  ev = {};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = 100;
  ev.motion.y = 20;
  SDL_PushEvent(&ev);
  window->PumpEvents(e);
  EXPECT_EQ(e.render().width(), 1280);
  EXPECT_EQ(e.render().height(), 720);
  EXPECT_FALSE(e.hasFocus());
  EXPECT_EQ(e.input().mousePosition(), (Vec2{100, 700})) << "y flipped by the window height";

  ev = {};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&ev);
  ev = {};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  window->PumpEvents(e);
  EXPECT_TRUE(e.hasFocus());
  EXPECT_TRUE(e.quitRequested());

  engine::SdlRenderer drawer(window->renderer());
  drawer.Draw(e);
  window->Present();
}

// F11 switches to desktop fullscreen and back; the engine's render size, which cameras and
// canvases read, follows the window each time. A held key does not switch again.
TEST(RenderWindow, F11TogglesDesktopFullscreenAndTheEngineFollowsTheSize) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  engine::Engine e;
  std::string error;
  auto window = engine::Window::Open({}, error);
  ASSERT_TRUE(window) << error;
  auto press = [&](bool repeat) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_F11;
    ev.key.keysym.scancode = SDL_SCANCODE_F11;
    ev.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&ev);
    window->PumpEvents(e);
  };
  window->PumpEvents(e);
  ASSERT_FALSE(window->fullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(window->window()) & SDL_WINDOW_RESIZABLE, SDL_WINDOW_RESIZABLE);

  press(false);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(e.render().width(), window->pixelWidth());
  EXPECT_EQ(e.render().height(), window->pixelHeight());
  press(true);
  EXPECT_TRUE(window->fullscreen()) << "a repeat of the held key";

  press(false);
  EXPECT_FALSE(window->fullscreen());
  window->PumpEvents(e);
  EXPECT_EQ(e.render().width(), 1280);
  EXPECT_EQ(e.render().height(), 720);

  // A window resized by hand: the size reaches the engine with the event.
  SDL_SetWindowSize(window->window(), 1000, 500);
  window->PumpEvents(e);
  EXPECT_EQ(e.render().width(), window->pixelWidth());
  EXPECT_EQ(e.render().height(), window->pixelHeight());
}
