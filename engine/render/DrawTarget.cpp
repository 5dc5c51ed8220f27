/*
 * Rotates and flips a quad on the CPU, then hands its four corners to SDL as two triangles that
 * share the diagonal from corner 0 to corner 2.
 */
#include "engine/render/DrawTarget.h"

namespace engine {

void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, double angle,
              SDL_FPoint center, int flip, SDL_Color tint, SDL_FPoint uv) {
  // SDL's angle turns clockwise on the y-down output.
  const float radians = static_cast<float>(angle) * kDeg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  const float px = dst.x + center.x, py = dst.y + center.y;
  auto corner = [&](float x, float y, float u, float v) {
    const float dx = x - center.x, dy = y - center.y;
    // Flipping comes before the scaling by uv, so the picture mirrors within its used part: with
    // uv.x = 0.5 the left corner reads u = 0.5 and the right one 0.
    if (flip & SDL_FLIP_HORIZONTAL) u = 1 - u;
    if (flip & SDL_FLIP_VERTICAL) v = 1 - v;
    u *= uv.x;
    v *= uv.y;
    return SDL_Vertex{{px + dx * c - dy * s, py + dx * s + dy * c}, tint, {u, v}};
  };
  const SDL_Vertex quad[4] = {corner(0, 0, 0, 0), corner(dst.w, 0, 1, 0),
                              corner(dst.w, dst.h, 1, 1), corner(0, dst.h, 0, 1)};
  static constexpr int kFirst[3] = {0, 1, 2}, kSecond[3] = {0, 2, 3};
  SDL_RenderGeometry(renderer, texture, quad, 4, kFirst, 3);
  SDL_RenderGeometry(renderer, texture, quad, 4, kSecond, 3);
}

}  // namespace engine
