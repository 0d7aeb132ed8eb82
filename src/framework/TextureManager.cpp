#include "framework/TextureManager.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Budgets.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace qm {
namespace {

// What decoding the file will take. A file that declares no size it can decode costs nothing, as it is refused at once.
std::size_t decodeCost(const std::string& path) {
    return static_cast<std::size_t>(Image::decodingBytesOfFile(path, {}));
}

// All that a worker touches. It owns a share, so the manager may go first.
struct Decode {
    Image image;
    std::atomic<bool> done = false;
};

void threadFunc(std::shared_ptr<Decode> decode, std::string path) {
    decode->image.initWithFile(path);
    decode->done.store(true, std::memory_order_release);
}

}  // namespace

struct TextureManager::TData {
    struct Hold {
        const void* owner;
        Callback callback;  // Empty once it has run or been removed.
    };

    std::string key;
    std::string imageFile;
    bool isSheet = false;
    bool loaded = false;
    int referenceCount = 0;
    std::shared_ptr<Decode> decode;  // Set from the worker's start until its picture is collected.
    std::optional<std::size_t> decodeCost;
    std::vector<Hold> holds;

    // Without a texture the entry counts as loaded all the same, so that nobody waits for ever.
    void registerFrames(Texture* texture) {
        loaded = true;
        if (!texture) return;
        if (isSheet) {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(key, texture);
        } else {
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture), key);
        }
    }

    void unload() {
        holds.clear();
        if (!loaded) return;
        if (auto* frames = SpriteFrameCache::existingInstance()) {
            isSheet ? frames->removeSpriteFramesFromFile(key) : frames->removeSpriteFrameByName(key);
        }
        if (auto* textures = TextureCache::existingInstance()) textures->removeTextureForKey(imageFile);
    }

    // Searches afresh each time, since a callback may add and release holds.
    void callWaiters() {
        const auto isWaiting = [](const Hold& hold) { return hold.callback != nullptr; };
        for (auto hold = std::ranges::find_if(holds, isWaiting); hold != holds.end();
             hold = std::ranges::find_if(holds, isWaiting)) {
            std::exchange(hold->callback, nullptr)();
        }
    }
};

TextureManager::TextureManager()
    : ownerRelease_(OwnerRelease::Stage::Textures, [this](const void* owner) { removeFrameByTarget(owner); }),
      pump_("texture_manager", {}, [this] { update(); }) {}

TextureManager::~TextureManager() {
    for (const auto& [key, entry] : entries_) entry->unload();
}

void TextureManager::addFrame(const std::string& image, Callback callback, const void* owner) {
    hold(image, image, false, std::move(callback), owner);
}

void TextureManager::addFramesWithFile(const std::string& plist, const std::string& image, Callback callback,
                                       const void* owner) {
    hold(plist, image, true, std::move(callback), owner);
}

void TextureManager::hold(const std::string& key, const std::string& image, bool sheet, Callback callback,
                          const void* owner) {
    auto& entry = entries_[key];
    if (!entry) {
        entry = std::make_shared<TData>();
        entry->key = key;
        entry->imageFile = image;
        entry->isSheet = sheet;
    }
    ++entry->referenceCount;
    entry->holds.push_back({owner, entry->loaded ? nullptr : callback});
    if (entry->loaded && callback) callback();
}

void TextureManager::removeFrameByTarget(const void* owner) {
    if (!owner) return;
    for (const auto& [key, entry] : entries_) {
        const auto released = std::erase_if(entry->holds, [=](const auto& hold) { return hold.owner == owner; });
        entry->referenceCount -= static_cast<int>(released);
    }
}

void TextureManager::removeCallback(const void* owner) {
    for (const auto& [key, entry] : entries_) {
        for (auto& hold : entry->holds) {
            if (hold.owner == owner) hold.callback = nullptr;
        }
    }
}

void TextureManager::removeFrame(const std::string& key) {
    if (const auto found = entries_.find(key); found != entries_.end()) --found->second->referenceCount;
}

bool TextureManager::isLoading() const {
    return std::ranges::any_of(entries_, [](const auto& each) { return !each.second->loaded; });
}

void TextureManager::update() {
    unloadUnheld();
    std::vector<std::shared_ptr<TData>> arrived;
    for (const auto& [key, entry] : entries_) {
        if (entry->loaded) continue;
        entry->decode ? collectDecode(*entry) : startLoading(*entry);
        if (entry->loaded) arrived.push_back(entry);
    }
    // Last, and without the manager: a screen that enters here may destroy it.
    for (const auto& entry : arrived) entry->callWaiters();
}

void TextureManager::startLoading(TData& entry) {
    if (auto* cached = TextureCache::getInstance()->getTextureForKey(entry.imageFile)) {
        return entry.registerFrames(cached);
    }
    if (decodesInFlight_ >= budget::kDecodeWorkers) return;
    const std::string path = FileUtils::getInstance()->fullPath(entry.imageFile);
    if (!entry.decodeCost) entry.decodeCost = decodeCost(path);
    if (decodesInFlight_ > 0 && bytesDecoding_ + *entry.decodeCost > budget::kDecodingBytes) return;
    ++decodesInFlight_;
    bytesDecoding_ += *entry.decodeCost;
    entry.decode = std::make_shared<Decode>();
    std::thread(threadFunc, entry.decode, path).detach();
}

void TextureManager::collectDecode(TData& entry) {
    if (!entry.decode->done.load(std::memory_order_acquire)) return;
    --decodesInFlight_;
    bytesDecoding_ -= *entry.decodeCost;
    const auto decode = std::exchange(entry.decode, nullptr);
    entry.registerFrames(TextureCache::getInstance()->addImage(std::move(decode->image), entry.imageFile));
}

// An entry stays until its decode is collected, for that is what frees its place among the decodes in flight.
void TextureManager::unloadUnheld() {
    std::erase_if(entries_, [](const auto& each) {
        auto& entry = *each.second;
        if (entry.referenceCount > 0 || entry.decode) return false;
        entry.unload();
        return true;
    });
}

}  // namespace qm
