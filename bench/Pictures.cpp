#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Stopwatch.h"
#include "bench/Tour.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "tests/support/TestPictures.h"
#include "ui/images/VImage.h"

namespace qm::bench {
namespace {

using Kind = Stopwatch::Kind;

// A photo of a phone's camera, 12 MP, as a pupil's or a friend's avatar.
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kPictures = 4;
constexpr int kTries = 3;
// Past this a picture counts as lost, which the figure then shows.
constexpr double kLongestWaitMs = 10'000;

// Shades under a fine grain of noise, which a JPEG codes in as many bytes as a photo of a phone's camera (some 5 MB).
std::string writePhoto(const std::string& url, int seed) {
    const std::string folder = FileServer::getInstance()->getGroupPath("");
    files::makeDirectories(folder);
    const std::string path = folder + FileServer::urlToFilename(url);
    test::paintImage(kPhotoWidth, kPhotoHeight, [seed](int x, int y) {
        auto hash = static_cast<std::uint32_t>(x * 73856093 ^ y * 19349663 ^ seed * 83492791);
        hash = (hash ^ hash >> 13) * 0x5bd1e995;
        const auto shade = [&](int base, int shift) {
            return static_cast<std::uint8_t>(std::clamp(base + static_cast<int>(hash >> shift & 63) - 32, 0, 255));
        };
        return Color{shade(x * 255 / kPhotoWidth, 0), shade(y * 255 / kPhotoHeight, 8), shade(96 + seed * 30, 16), 255};
    }).saveToFile(path + ".jpg");
    std::rename((path + ".jpg").c_str(), path.c_str());
    return path;
}

class PictureTour : Tour {
public:
    // The slowest frame, by the wall clock, from the avatar's entering the stage until a few frames after its
    // picture shows.
    double slowestArrival(const std::string& url) {
        auto image = VImage::create(url);
        image->setDefaultImage("anony.png");
        bool shown = false;
        image->loadedCallback = [&shown] { shown = true; };
        draw();
        double slowest = 0;
        const Stopwatch waiting(Kind::Wall);
        // The first frame is the one in which it enters.
        Stopwatch frame(Kind::Wall);
        Node* placed = put(image).sized(130, 130).at(960, 540).in(stage());
        for (int after = 0; after < 5 && waiting.elapsed() < kLongestWaitMs; frame = Stopwatch(Kind::Wall)) {
            Stage::getInstance()->step(test::Pupil::kFrame);
            draw();
            slowest = std::max(slowest, frame.elapsed());
            if (shown) ++after;
        }
        placed->removeFromParent();
        Stage::getInstance()->step(test::Pupil::kFrame);
        return shown ? slowest : INFINITY;
    }
};

}  // namespace

void measurePictures(Report& report) {
    PictureTour tour;
    Best slowest;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        double worst = 0;
        for (int picture = 0; picture < kPictures; ++picture) {
            const std::string url = format("http://127.0.0.1:1/photo_%d_%d.jpg", attempt, picture);
            writePhoto(url, picture);
            const double time = tour.slowestArrival(url);
            report.note(format("  %s %.1f", url.c_str(), time));
            worst = std::max(worst, time);
        }
        report.note(format("try %d: slowest frame %.1f ms", attempt + 1, worst));
        slowest.offer(worst);
    }
    report.add({"picture_frame_ms", slowest.value, 33, "slowest frame while a 12 MP avatar arrives"});
}

}  // namespace qm::bench
