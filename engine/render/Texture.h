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
        Patched,    // starts clear and takes `patch`es, of which it keeps only those that the GPU has not seen
    };
    enum class Format {
        Rgba,
        Alpha,  // one byte a pixel, its coverage: drawn as the tint, to that extent
    };

    // Null for an empty image.
    static RefPtr<Texture> create(Image image, Usage usage = Usage::Still);
    // A clear patched texture.
    static RefPtr<Texture> createPatched(int width, int height, Format format);
    // A still texture of that size whose pixels, decoded elsewhere, arrive later; until then it draws nothing.
    static RefPtr<Texture> createArriving(int width, int height);

    Texture(Image image, Usage usage);
    Texture(int width, int height, Format format);
    ~Texture() override;

    // The bytes that every texture alive takes on the GPU, with its smaller copies when mipmapped.
    static std::size_t bytesHeld();
    // The bytes of pixels that this one keeps in memory besides the GPU's copy.
    std::size_t bytesKept() const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // In design units: the pixels divided by the content scale.
    Size getContentSize() const;

    // The pixels of a changing texture, for the caller to rewrite the given rows before the next draw.
    Image& edit(int firstRow, int rowCount);
    Image& edit() { return edit(0, height_); }
    bool hasPendingEdit() const { return dirtyBegin_ != dirtyEnd_ || !patches_.empty(); }
    // Lays the picture on a patched texture, its top left at the pixel. An Alpha texture takes the alpha alone.
    void patch(int x, int y, const Image& picture);
    Format getFormat() const { return format_; }
    // Whether the GL context that held a patched texture's pixels has gone, and they with it.
    bool isLost() const { return usage_ == Usage::Patched && glName_ != 0 && retiredNames_.expired(); }

    // Opaque pictures are drawn without blending. Detected for still textures.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // False for an arriving texture until its pixels are laid.
    bool hasArrived() const { return arrived_; }
    // A picture that shows some frames after it is asked for anyway, and may be large: it reaches the GPU over several
    // frames, as textures of a strip of its rows each, within budget::kUploadBytesPerFrame a frame, and is drawn once
    // it is there whole. The app's own art, which a screen shows from its first frame, goes at once. Called before it
    // is first drawn.
    void spreadUpload();
    // Whether it is drawn: its pixels have arrived, and a spread upload has ended.
    bool canDraw() const { return arrived_ && !stripsLeft_; }
    // Lays the pixels of an arriving texture, once, with their opacity as found where they were decoded. A picture of
    // other sides is stretched over the same frames.
    void arrive(Image image, bool opaque);

private:
    friend class GlPainter;

    struct Patch {
        int x, y, width, height;
        std::vector<std::uint8_t> pixels;
    };

    Image image_;
    Usage usage_;
    Format format_ = Format::Rgba;
    int width_;
    int height_;
    bool opaque_;
    bool arrived_ = true;
    bool stripsLeft_ = false;       // a spread upload has rows left to send
    int stripRows_ = 0;             // of a spread upload: the rows of each strip
    std::vector<unsigned> strips_;  // their GL names, from the top; the first is also `glName_`
    int dirtyBegin_ = 0;            // rows that the GPU has not seen yet
    int dirtyEnd_;
    std::vector<Patch> patches_;  // in the order laid
    unsigned glName_ = 0;
    // Where the GL name goes when the texture dies; expires with the context that issued it.
    std::weak_ptr<std::vector<unsigned>> retiredNames_;
};

}  // namespace qm
