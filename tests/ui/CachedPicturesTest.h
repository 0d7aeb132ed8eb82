#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "framework/PictureLoader.h"
#include "tests/support/PeakMemory.h"
#include "tests/ui/WidgetTest.h"

namespace qm::test {

// Pictures of URLs that are in the download cache already, shown on blank frames: "default.png" is a frame of 50 x 50
// for a picture that has not arrived.
class CachedPicturesTest : public WidgetTest {
protected:
    CachedPicturesTest() {
        addFrame("default.png", 50, 50);
        files::makeDirectories(FileServer::getInstance()->getGroupPath(""));
    }

    // Where the download cache keeps the file of a URL.
    static std::string cachedFileOf(const std::string& url) {
        return FileServer::getInstance()->getGroupPath("") + FileServer::urlToFilename(url);
    }

    // Frames go by until the pictures are decoded, which happens on workers, many times slower under a sanitizer.
    void awaitPictures() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(isSanitized() ? 240 : 30);
        const auto busy = [] {
            return PictureLoader::getInstance()->isLoading() || !FileServer::getInstance()->isIdle();
        };
        while (busy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            advance(1 / 60.f);
        }
        ASSERT_FALSE(busy());
    }
};

}  // namespace qm::test
