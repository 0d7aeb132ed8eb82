#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/SpriteFrame.h"

namespace qm {

// Sprite frames by name.
//
// A sheet is a picture NAME.png with a property list NAME.plist: "frames" maps each frame name to
// the integers "x", "y", "width" and "height", in pixels from the top left; the optional real
// "scale" is the sheet's pixels per design unit (by default the content scale).
class SpriteFrameCache : public Singleton<SpriteFrameCache> {
public:
    // Told the name of every frame, picture or particle file that was required but is not there.
    std::function<void(const std::string& name)> onMissing;

    // Loads the sheet's picture at once. False when either file is missing or unreadable.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);

    // For a frame that may well be absent: null, quietly.
    SpriteFrame* findFrame(const std::string& name) const;
    // For a frame that should be there: null, and `onMissing` is told unless the name is empty.
    SpriteFrame* getFrame(const std::string& name) const;
    // The same, but a picture file of that name will do.
    RefPtr<SpriteFrame> getFrameOrFile(const std::string& name) const;
    void reportMissing(const std::string& name) const;

    // A name that another loaded sheet also has stays available from that sheet.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    // Every frame loaded under a name; the newest, at the back, is the one in use.
    std::unordered_map<std::string, std::vector<RefPtr<SpriteFrame>>> frames_;
    std::unordered_map<std::string, std::vector<RefPtr<SpriteFrame>>> sheets_;
};

}  // namespace qm
