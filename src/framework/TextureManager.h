#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "framework/OwnerRelease.h"
#include "framework/Pump.h"

namespace qm {

/// Loads pictures and sheets on worker threads, two at a time and within a budget of memory by their declared
/// sizes, and unloads each as soon as nobody holds it.
/// Callbacks run on the main thread, at once when the entry is already loaded, and also when the file is unusable.
class TextureManager : public Singleton<TextureManager> {
public:
    using Callback = std::function<void()>;

    TextureManager();
    ~TextureManager();

    /// Unloads everything and drops the waiting callbacks. Decoders that are still running finish unheard.
    static void destoryInstance() { destroyInstance(); }

    /// Holds a picture as one sprite frame of the same name. A hold without an owner lasts until removeFrame.
    void addFrame(const std::string& image, Callback callback, const void* owner);
    /// Holds a sheet.
    void addFramesWithFile(const std::string& plist, const std::string& image, Callback callback, const void* owner);

    /// Releases all of the owner's holds and callbacks.
    void removeFrameByTarget(const void* owner);
    /// Drops the owner's callbacks and keeps its holds.
    void removeCallback(const void* owner);
    /// Releases one hold on an image or a plist.
    void removeFrame(const std::string& key);

    /// Whether anything is still waiting to be decoded or registered.
    bool isLoading() const;

    /// The work of one frame; scheduled by the manager itself.
    void update();

private:
    struct TData;

    void hold(const std::string& key, const std::string& image, bool sheet, Callback callback, const void* owner);
    void collectDecode(TData& entry);
    void startLoading(TData& entry);
    void unloadUnheld();

    std::map<std::string, std::shared_ptr<TData>> entries_;
    int decodesInFlight_ = 0;
    std::size_t bytesDecoding_ = 0;
    OwnerRelease::Membership ownerRelease_;
    Pump pump_;
};

}  // namespace qm
