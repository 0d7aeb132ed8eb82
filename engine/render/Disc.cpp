/*
 * Paints a picture pixel by pixel from a function of the distance to its centre.
 */
#include "engine/render/Disc.h"

#include <algorithm>
#include <cmath>

namespace qm {

RefPtr<Texture> makeDisc(int side, const std::function<float(float)>& alphaAt) {
    Image image(side, side);
    const float middle = (side - 1) / 2.f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float alpha = std::clamp(alphaAt(std::hypot(x - middle, y - middle)), 0.f, 1.f);
            // One value in all four channels is white with its alpha already multiplied in, the
            // form that the painter's blending expects.
            std::fill_n(image.row(y) + x * 4, 4, static_cast<std::uint8_t>(alpha * 255));
        }
    }
    return Texture::create(std::move(image), Texture::Usage::Mipmapped);
}

}  // namespace qm
