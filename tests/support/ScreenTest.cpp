/*
 * Records what the engine is asked to show and play, and fails the test for resources that were
 * not found. Callbacks on the frame cache and the audio player fill two members during the test,
 * and the destructor reads the missing names at the end.
 */
#include "tests/support/ScreenTest.h"

#include "base/Text.h"
#include "engine/audio/Audio.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm::test {

ScreenTest::ScreenTest() {
    watchResources();
}

ScreenTest::~ScreenTest() {
    // The callbacks write to members of this class, which are gone by the time the base destructor
    // runs. Shutting down here also lets late requests count.
    shutDown();
    if (!missingResources.empty()) {
        ADD_FAILURE() << "Missing resources: " << join({missingResources.begin(), missingResources.end()}, " ");
    }
}

void ScreenTest::watchResources() {
    SpriteFrameCache::getInstance()->onMissing = [this](const std::string& name) { missingResources.insert(name); };
    Audio::getInstance()->onPlay = [this](const std::string& file, bool found) {
        // Sounds that were not found are listed here as well.
        soundsPlayed.push_back(file);
        if (!found) missingResources.insert(file);
    };
}

void ScreenTest::loadStartUpSheets() {
    for (const char* sheet : {"overall", "all0", "all1", "all2"}) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(sheet) + ".plist");
    }
}

void ScreenTest::loadSheet(const std::string& sheet) {
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist")) missingResources.insert(sheet);
}

int ScreenTest::timesPlayed(const std::string& sound) const {
    // The slash keeps whole names apart: "click.mp3" matches "sounds/click.mp3" but not
    // "doubleclick.mp3".
    return static_cast<int>(std::ranges::count_if(
        soundsPlayed, [&](const auto& file) { return file == sound || file.ends_with("/" + sound); }));
}

}  // namespace qm::test
