#pragma once
// The game's desktop icon: the catalogue's first fish on a rounded square of water, painted at
// any size (the build renders it for the desktop's icon theme, 48 to 512 pixels).

#include "engine/render/Sprite.h"

namespace deepfin {

// Makes `buf` size x size pixels and paints the icon into it; straight alpha, clear outside the
// square. `size` below 16 is taken as 16.
void PaintAppIcon(engine::PixelBuffer& buf, int size);

}  // namespace deepfin
