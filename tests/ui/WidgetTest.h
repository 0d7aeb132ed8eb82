#pragma once

#include <gmock/gmock.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Put.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {

// For widgets tested on blank frames of known sizes rather than on the real art.
class WidgetTest : public ScreenTest {
protected:
    static void addFrame(const std::string& name, int width, int height) {
        const auto frame = SpriteFrame::create(Texture::create(Image(width, height)), {0, 0, width, height}, 1);
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }

    // Drags and lets the finger rest before it lifts, so that nothing glides on.
    void pull(Vec2 from, Vec2 by, float seconds = 0.3f) {
        pupil.press(from).moveTo(from + by, seconds).wait(0.2f).release();
    }
};

}  // namespace qm::test
