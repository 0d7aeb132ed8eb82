#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace qm {

// A picture that can be drawn. It goes to the GPU when it is first drawn, so everything but drawing
// works without a GL context.
class Texture : public Ref {
public:
    enum class Usage {
        Still,      // the pixels are dropped from memory once uploaded
        Mipmapped,  // still, and smooth at any reduction; the sides must be powers of two
        Changing,   // the pixels are kept, for `edit`
    };

    // Null for an empty image.
    static RefPtr<Texture> create(Image image, Usage usage = Usage::Still);

    Texture(Image image, Usage usage);
    ~Texture() override;

    // The bytes that every texture alive takes on the GPU, with its smaller copies when mipmapped.
    static std::size_t bytesHeld();

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // In design units: the pixels divided by the content scale.
    Size getContentSize() const;

    // The pixels of a changing texture, for the caller to rewrite the given rows before the next draw.
    Image& edit(int firstRow, int rowCount);
    Image& edit() { return edit(0, height_); }
    bool hasPendingEdit() const { return dirtyBegin_ != dirtyEnd_; }

    // Opaque pictures are drawn without blending. Detected for still textures.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    friend class GlPainter;

    Image image_;
    Usage usage_;
    int width_;
    int height_;
    bool opaque_;
    int dirtyBegin_ = 0;  // rows that the GPU has not seen yet
    int dirtyEnd_;
    unsigned glName_ = 0;
    // Where the GL name goes when the texture dies; expires with the context that issued it.
    std::weak_ptr<std::vector<unsigned>> retiredNames_;
};

}  // namespace qm
