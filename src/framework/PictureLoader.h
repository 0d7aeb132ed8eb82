#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "framework/OwnerRelease.h"
#include "framework/Pump.h"

namespace qm {

class Movie;

/// Pictures from outside (downloads, a photo that the pupil picked), decoded on worker threads at the size that they
/// are shown at and kept as textures within budget::kDownloadedTextureBytes. A long picture that is shown larger
/// than one texture holds is kept in several. Two decode at a time, within budget::kDecodingBytes. Callbacks run on the
/// main thread; only the upload of the textures, when they are first drawn, is left to it. The pictures of downloaded
/// packs that a screen places at once come through it too, as sprites whose pixels arrive (`placeNow`). An animation
/// (a GIF, an animated WebP) is listed and the frames that it keeps are decoded on a worker too, within
/// budget::kAnimationBytes, and comes as a sprite that plays it, one for each node that waits for it; it is not kept.
class PictureLoader : public Singleton<PictureLoader> {
public:
    /// The picture as a node of its own size in design units (the file's pixels over the content scale), anchored at
    /// its centre, with its textures stretched over it; null when the file holds no picture that can be decoded.
    using Callback = std::function<void(RefPtr<Node> picture)>;

    PictureLoader();
    ~PictureLoader();

    /// `shown` is what the picture covers on screen, in pixels, as stretched there; empty for a picture shown at its
    /// own size, which is then decoded no larger than the screen needs. The callback runs during the call when the
    /// picture is kept at that size already. `path` is used as it stands.
    void load(const std::string& path, Size shown, Callback callback, const void* owner);
    /// Drops the owner's callbacks.
    void cancel(const void* owner);

    /// A picture of a downloaded pack, which the screen lays out at once: a sprite of the size that the picture has
    /// decoded whole within one texture, as the file's header declares it, whose pixels a worker decodes and which
    /// draws them when they arrive, a few frames later. Kept in the TextureCache by path, as the app's own pictures
    /// are. Null when the file is missing or declares no picture that is shown; one whose header lies beyond the
    /// first bytes is decoded at once.
    RefPtr<Sprite> placeNow(const std::string& path);

    /// What a node of `size` design units covers on screen, in pixels: its parents' enlargements count, their
    /// reductions (a popping-in, a fading-out) do not.
    static Size pixelsShown(const Node& node, Size size);

    bool isLoading() const { return !jobs_.empty() || !arrivals_.empty(); }
    /// The bytes of all the textures kept.
    std::size_t bytesKept() const { return bytesKept_; }

    void update();

private:
    struct Decode;
    struct Unpack;
    struct Arrival {
        std::string path;
        RefPtr<Texture> texture;
        std::int64_t cost = 0;           // of decoding it
        std::shared_ptr<Unpack> unpack;  // set while a worker runs
    };
    struct Kept {
        std::vector<RefPtr<Texture>> tiles;  // rows of tiles from the top left
        int columns = 1;
        int sourceWidth = 0;
        int sourceHeight = 0;
        std::size_t bytes = 0;
        std::size_t wholeBytes = 0;  // when it was made smaller for want of room: its bytes at the size wanted
        std::uint64_t lastUse = 0;
        bool isShown() const;
    };
    struct Waiter {
        const void* owner;
        Callback callback;  // empty once removed
    };
    // A waiter's callback with the picture made for it, while the callbacks of a frame's arrivals run.
    struct Delivery {
        const void* owner = nullptr;
        Callback callback;
        RefPtr<Node> picture;
    };
    struct Job {
        std::string key;
        std::string path;
        Size shown;
        std::shared_ptr<Decode> decode;   // set while a worker runs
        std::size_t reserved = 0;         // of the budget, for the picture being decoded
        std::optional<std::size_t> cost;  // of decoding it, once known
        std::vector<Waiter> waiters;
    };

    static std::string keyOf(const std::string& path, Size shown);
    RefPtr<Node> nodeOf(Kept& kept);  // counts as a use
    void start(Job& job);
    std::optional<Kept> collect(Job& job);
    void handOver(Job& job, std::vector<Delivery>& arrived);
    // Lets go of textures that nothing shows, least recently used first, until `wanted` more bytes fit the budget
    // beside those kept and those being decoded.
    void makeRoom(std::size_t wanted);
    // Whether `wanted` more bytes would fit the budget once the textures that nothing shows were let go.
    bool hasRoomFor(std::size_t wanted) const;
    // Starts what a free worker can take, lays what has been decoded; false once it is done.
    bool advance(Arrival& arrival);

    std::map<std::string, Kept> kept_;
    std::list<Job> jobs_;
    std::list<Arrival> arrivals_;
    std::shared_ptr<std::vector<Delivery>> delivering_;  // the last frame's, which outlive the loader
    int decodesInFlight_ = 0;
    std::size_t bytesDecoding_ = 0;
    std::size_t bytesKept_ = 0;
    std::size_t bytesReserved_ = 0;
    std::uint64_t uses_ = 0;
    OwnerRelease::Membership ownerRelease_;
    Pump pump_;
};

}  // namespace qm
