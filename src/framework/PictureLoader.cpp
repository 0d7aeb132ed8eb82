#include "framework/PictureLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/Budgets.h"
#include "engine/io/Files.h"
#include "engine/render/Movie.h"
#include "engine/render/MovieSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace qm {
namespace {

// A picture that arrives while the shown ones fill the budget is made smaller, but keeps this part of its sides.
constexpr int kLeastShare = 4;

// Cuts a picture into tiles that one texture each can hold, rows of them from the top left.
std::vector<Image> cutIntoTiles(Image picture, int& columns) {
    const int side = budget::kMaxTextureSide;
    const int width = picture.getWidth(), height = picture.getHeight();
    columns = (width + side - 1) / side;
    if (width <= side && height <= side) return {std::move(picture)};
    std::vector<Image> tiles;
    for (int top = 0; top < height; top += side) {
        for (int left = 0; left < width; left += side) {
            Image tile(std::min(side, width - left), std::min(side, height - top));
            for (int y = 0; y < tile.getHeight(); ++y)
                std::copy_n(picture.row(top + y) + left * 4, tile.getWidth() * 4, tile.row(y));
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

}  // namespace

// All that a worker touches. It owns a share, so the loader may go first.
struct PictureLoader::Decode {
    Image::Shown shown;
    // What is left of the budget when it starts.
    std::int64_t roomPixels = budget::kMaxDecodedPixels;
    // Made here, so that the main thread need not look for clear pixels.
    std::vector<RefPtr<Texture>> tiles;
    int columns = 1;
    int sourceWidth = 0;
    int sourceHeight = 0;
    // An animation is listed and its kept frames decoded here too, for one node to play.
    bool animation = false;
    std::unique_ptr<Movie> movie;
    // The bytes of its textures at the size wanted, when the room left made it smaller; 0 when it is whole.
    std::size_t wholeBytes = 0;
    std::atomic<bool> done = false;
    // Set when nobody waits for it any more, which stops its decoding.
    std::atomic<bool> cancelled = false;

    void run(const std::string& path) {
        if (animation) {
            movie = Movie::load(path);
            done.store(true, std::memory_order_release);
            return;
        }
        const std::string file = files::read(path).value_or("");
        const std::span bytes{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
        if (const auto declared = Image::declaredSize(bytes)) {
            const auto [width, height] = Image::decodedSize(declared->first, declared->second, shown);
            const std::int64_t needed = std::int64_t{width} * height;
            if (needed > roomPixels) {
                shown.mostPixels = std::max(roomPixels, needed / (kLeastShare * kLeastShare));
                wholeBytes = static_cast<std::size_t>(needed) * 4;
            }
        }
        Image picture;
        if (picture.initWithData(bytes, shown, &cancelled)) {
            sourceWidth = picture.sourceWidth();
            sourceHeight = picture.sourceHeight();
            for (Image& tile : cutIntoTiles(std::move(picture), columns)) {
                tiles.push_back(Texture::create(std::move(tile)));
                tiles.back()->spreadUpload();
            }
        }
        done.store(true, std::memory_order_release);
    }
};

// The same for a pack picture: decoded as the app's own pictures are, whole within one texture.
struct PictureLoader::Unpack {
    Image picture;
    bool opaque = false;
    std::atomic<bool> done = false;

    void run(const std::string& path) {
        if (picture.initWithFile(path)) opaque = picture.isOpaque();
        done.store(true, std::memory_order_release);
    }
};

bool PictureLoader::Kept::isShown() const {
    return std::ranges::any_of(tiles, [](const auto& tile) { return tile->referenceCount() > 1; });
}

PictureLoader::PictureLoader()
    : ownerRelease_(OwnerRelease::Stage::Textures, [this](const void* owner) { cancel(owner); }),
      pump_("picture_loader", {}, [this] { update(); }) {}

PictureLoader::~PictureLoader() {
    if (delivering_) std::ranges::fill(*delivering_, Delivery{});
}

Size PictureLoader::pixelsShown(const Node& node, Size size) {
    const Rect world = node.worldBounds();
    const float enlarged = node.width() > 0 ? std::max(1.f, world.width / node.width()) : 1.f;
    return size * (enlarged * Stage::getInstance()->pixelsPerUnit());
}

// A file written again under the same name is another picture.
std::string PictureLoader::keyOf(const std::string& path, Size shown) {
    struct stat status {};
    stat(path.c_str(), &status);
    return path + '\n' + std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
           std::to_string(status.st_mtim.tv_nsec) + ' ' + std::to_string(std::lround(shown.width)) + 'x' +
           std::to_string(std::lround(shown.height));
}

void PictureLoader::load(const std::string& path, Size shown, Callback callback, const void* owner) {
    const std::string key = keyOf(path, shown);
    // One made smaller for want of room is decoded again, whole, once there is room.
    if (const auto found = kept_.find(key);
        found != kept_.end() && !(found->second.wholeBytes > 0 && hasRoomFor(found->second.wholeBytes)))
        return callback(nodeOf(found->second));
    // A decode that nobody waited for any more is stopping: one that is wanted again starts anew.
    auto job = std::ranges::find_if(
        jobs_, [&](const Job& each) { return each.key == key && !(each.decode && each.decode->cancelled); });
    if (job == jobs_.end()) job = jobs_.insert(jobs_.end(), Job{key, path, shown, nullptr, {}});
    job->waiters.push_back({owner, std::move(callback)});
}

void PictureLoader::cancel(const void* owner) {
    if (!owner) return;
    for (Job& job : jobs_) {
        for (Waiter& waiter : job.waiters) {
            if (waiter.owner == owner) waiter.callback = nullptr;
        }
        const auto isAwaited = [](const Waiter& waiter) { return waiter.callback != nullptr; };
        if (job.decode && std::ranges::none_of(job.waiters, isAwaited)) job.decode->cancelled = true;
    }
    if (delivering_) {
        for (Delivery& each : *delivering_) {
            if (each.owner == owner) each = {};
        }
    }
}

RefPtr<Sprite> PictureLoader::placeNow(const std::string& path) {
    auto* cache = TextureCache::getInstance();
    if (path.empty()) return nullptr;
    if (Texture* cached = cache->getTextureForKey(path)) return Sprite::createWithFrame(SpriteFrame::create(cached));
    const auto declared = Image::declaredSizeOfFile(path);
    if (!declared) return Sprite::tryFile(path);
    // Refused at once, as the decoder would: past what any budget holds, or too short for the pixels it declares.
    const std::int64_t cost = Image::decodingBytesOfFile(path, {});
    if (cost == 0) return nullptr;
    const auto [width, height] = Image::decodedSize(declared->first, declared->second, {});
    auto texture = Texture::createArriving(width, height);
    if (!texture) return nullptr;
    cache->addTexture(texture, path);
    arrivals_.push_back({path, texture, cost, nullptr});
    return Sprite::createWithFrame(SpriteFrame::create(std::move(texture)));
}

bool PictureLoader::advance(Arrival& arrival) {
    if (!arrival.unpack) {
        const auto cost = static_cast<std::size_t>(arrival.cost);
        if (decodesInFlight_ >= budget::kDecodeWorkers ||
            (decodesInFlight_ > 0 && bytesDecoding_ + cost > budget::kDecodingBytes))
            return true;
        ++decodesInFlight_;
        bytesDecoding_ += cost;
        arrival.unpack = std::make_shared<Unpack>();
        std::thread([unpack = arrival.unpack, path = arrival.path] { unpack->run(path); }).detach();
        return true;
    }
    if (!arrival.unpack->done.load(std::memory_order_acquire)) return true;
    --decodesInFlight_;
    bytesDecoding_ -= static_cast<std::size_t>(arrival.cost);
    if (arrival.unpack->picture.isEmpty()) {
        // Its header promised a picture that the rest of the file does not hold: it stays blank, and is tried anew
        // when placed again.
        auto* cache = TextureCache::getInstance();
        if (cache->getTextureForKey(arrival.path) == arrival.texture.get()) cache->removeTextureForKey(arrival.path);
        return false;
    }
    arrival.texture->arrive(std::move(arrival.unpack->picture), arrival.unpack->opaque);
    arrival.texture->spreadUpload();
    return false;
}

void PictureLoader::update() {
    std::erase_if(arrivals_, [this](Arrival& arrival) { return !advance(arrival); });
    // Each waiter with its node, made while the loader is sure to be there; the node's share of the textures keeps
    // them from being let go before they are shown.
    std::vector<Delivery> arrived;
    for (auto job = jobs_.begin(); job != jobs_.end();) {
        const auto isAwaited = [](const Waiter& waiter) { return waiter.callback != nullptr; };
        if (!job->decode && std::ranges::none_of(job->waiters, isAwaited)) {
            job = jobs_.erase(job);
            continue;
        }
        if (!job->decode) start(*job);
        if (!job->decode || !job->decode->done.load(std::memory_order_acquire)) {
            ++job;
            continue;
        }
        if (job->decode->animation) {
            handOver(*job, arrived);
            job = jobs_.erase(job);
            continue;
        }
        std::optional<Kept> kept = collect(*job);
        for (Waiter& waiter : job->waiters) {
            if (waiter.callback)
                arrived.push_back({waiter.owner, std::move(waiter.callback), kept ? nodeOf(*kept) : nullptr});
        }
        job = jobs_.erase(job);
    }
    if (arrived.empty()) return;
    // Last, and without the loader: a callback may load more, cancel another owner's, or end the loader with the
    // stage, which drops those that have not run.
    const auto delivering = std::make_shared<std::vector<Delivery>>(std::move(arrived));
    delivering_ = delivering;
    for (Delivery& each : *delivering) {
        if (auto callback = std::exchange(each.callback, nullptr)) callback(std::exchange(each.picture, nullptr));
    }
}

// A movie plays for one node, so the first waiter takes it and the others wait for one of their own. Each that
// waits in vain is told so.
void PictureLoader::handOver(Job& job, std::vector<Delivery>& arrived) {
    --decodesInFlight_;
    bytesDecoding_ -= *job.cost;
    std::erase_if(job.waiters, [](const Waiter& waiter) { return waiter.callback == nullptr; });
    if (job.waiters.empty()) return;
    std::unique_ptr<Movie> movie = std::move(job.decode->movie);
    if (movie && job.waiters.size() > 1) {
        jobs_.push_back(
            Job{job.key, job.path, job.shown, nullptr, 0, job.cost, {job.waiters.begin() + 1, job.waiters.end()}});
        job.waiters.resize(1);
    }
    for (Waiter& waiter : job.waiters) {
        arrived.push_back(
            {waiter.owner, std::move(waiter.callback), movie ? MovieSprite::create(std::move(movie)) : nullptr});
    }
}

void PictureLoader::start(Job& job) {
    if (decodesInFlight_ >= budget::kDecodeWorkers) return;
    const Size frame = Stage::getInstance()->frameSize();
    const int screenSide = static_cast<int>(std::max(frame.width, frame.height));
    // Shown at its own size, its short side need be no longer than the screen's long side.
    const Size shown = job.shown.empty() ? Size(screenSide, screenSide) : job.shown;
    auto decode = std::make_shared<Decode>();
    // As long as it is, in several textures: its pixels bound it.
    decode->shown = {static_cast<int>(std::ceil(shown.width)), static_cast<int>(std::ceil(shown.height)), INT_MAX,
                     budget::kMaxDecodedPixels};
    decode->animation = Movie::isAnimationFile(job.path);
    if (!job.cost) {
        job.cost = static_cast<std::size_t>(decode->animation ? budget::kAnimationBytes
                                                              : Image::decodingBytesOfFile(job.path, decode->shown));
    }
    if (decodesInFlight_ > 0 && bytesDecoding_ + *job.cost > budget::kDecodingBytes) return;
    bytesDecoding_ += *job.cost;
    if (decode->animation) {
        // Its canvas is a texture of its own, apart from those kept.
        ++decodesInFlight_;
        job.decode = decode;
        std::thread([decode, path = job.path] { decode->run(path); }).detach();
        return;
    }
    // Past the budget, with everything that is not shown let go, it takes the room that is left.
    const std::int64_t wanted =
        std::min(std::int64_t{decode->shown.width} * decode->shown.height, budget::kMaxDecodedPixels);
    makeRoom(static_cast<std::size_t>(wanted) * 4);
    const std::size_t taken = bytesKept_ + bytesReserved_;
    decode->roomPixels =
        static_cast<std::int64_t>(budget::kDownloadedTextureBytes - std::min(taken, budget::kDownloadedTextureBytes)) /
        4;
    job.reserved = static_cast<std::size_t>(std::min(wanted, decode->roomPixels)) * 4;
    bytesReserved_ += job.reserved;
    ++decodesInFlight_;
    job.decode = decode;
    std::thread([decode, path = job.path] { decode->run(path); }).detach();
}

std::optional<PictureLoader::Kept> PictureLoader::collect(Job& job) {
    --decodesInFlight_;
    bytesDecoding_ -= *job.cost;
    bytesReserved_ -= job.reserved;
    Decode& decode = *job.decode;
    if (decode.tiles.empty()) return std::nullopt;
    Kept kept{{}, decode.columns, decode.sourceWidth, decode.sourceHeight, 0, decode.wholeBytes, ++uses_};
    for (auto& tile : decode.tiles) {
        kept.bytes += std::size_t{4} * tile->getPixelsWide() * tile->getPixelsHigh();
        kept.tiles.push_back(std::move(tile));
    }
    // It takes the place of a smaller one kept under its key.
    if (const auto smaller = kept_.find(job.key); smaller != kept_.end()) {
        bytesKept_ -= smaller->second.bytes;
        kept_.erase(smaller);
    }
    makeRoom(kept.bytes);
    bytesKept_ += kept.bytes;
    return kept_.insert_or_assign(job.key, std::move(kept)).first->second;
}

void PictureLoader::makeRoom(std::size_t wanted) {
    while (bytesKept_ + bytesReserved_ + wanted > budget::kDownloadedTextureBytes) {
        auto oldest = kept_.end();
        for (auto each = kept_.begin(); each != kept_.end(); ++each) {
            if (!each->second.isShown() && (oldest == kept_.end() || each->second.lastUse < oldest->second.lastUse))
                oldest = each;
        }
        if (oldest == kept_.end()) return;
        bytesKept_ -= oldest->second.bytes;
        kept_.erase(oldest);
    }
}

bool PictureLoader::hasRoomFor(std::size_t wanted) const {
    std::size_t taken = bytesKept_ + bytesReserved_;
    for (const auto& [key, kept] : kept_) {
        if (!kept.isShown()) taken -= kept.bytes;
    }
    return taken + wanted <= budget::kDownloadedTextureBytes;
}

RefPtr<Node> PictureLoader::nodeOf(Kept& kept) {
    kept.lastUse = ++uses_;
    const float scale = Stage::getInstance()->contentScale();
    const Size size{kept.sourceWidth / scale, kept.sourceHeight / scale};
    if (kept.tiles.size() == 1) {
        auto sprite = Sprite::createWithFrame(SpriteFrame::create(kept.tiles.front()));
        sprite->setSize(size);
        return sprite;
    }
    // The tiles are laid edge to edge, each stretched as the whole is.
    auto whole = Node::create();
    whole->setAnchor(anchor::kCenter);
    // So that the tiles fade and tint with the node that shows them, as one sprite would.
    whole->setCascadeOpacity(true);
    whole->setCascadeColor(true);
    whole->setSize(size);
    const int side = budget::kMaxTextureSide;
    int decodedWidth = 0;
    for (int column = 0; column < kept.columns; ++column) decodedWidth += kept.tiles[column]->getPixelsWide();
    const float unitsPerPixel = size.width / decodedWidth;
    for (std::size_t index = 0; index < kept.tiles.size(); ++index) {
        const Texture& texture = *kept.tiles[index];
        const int left = static_cast<int>(index % kept.columns) * side,
                  top = static_cast<int>(index / kept.columns) * side;
        auto tile = Sprite::createWithFrame(SpriteFrame::create(kept.tiles[index]));
        const Size tileSize{texture.getPixelsWide() * unitsPerPixel, texture.getPixelsHigh() * unitsPerPixel};
        tile->setSize(tileSize);
        tile->setPosition(
            {left * unitsPerPixel + tileSize.width / 2, size.height - top * unitsPerPixel - tileSize.height / 2});
        whole->addChild(tile);
    }
    return whole;
}

}  // namespace qm
