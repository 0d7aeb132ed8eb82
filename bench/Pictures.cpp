#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Stopwatch.h"
#include "bench/Tour.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "products/phonics/steps/PdScriptScene.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/TestPictures.h"
#include "ui/images/VImage.h"

namespace qm::bench {
namespace {

using Kind = Stopwatch::Kind;

// A photo of a phone's camera, 12 MP, as a pupil's or a friend's avatar.
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kPictures = 4;
constexpr int kTries = 3;  // of each figure, which is the worst of them
// Past this a picture counts as lost, which the figure then shows.
constexpr double kLongestWaitMs = 10'000;

// A photo as a phone's camera takes it, in the download cache.
std::string writePhoto(const std::string& filename, int seed) {
    const std::string folder = FileServer::getInstance()->getGroupPath("");
    files::makeDirectories(folder);
    const std::string path = folder + filename;
    test::paintPhoto(kPhotoWidth, kPhotoHeight, seed).saveToFile(path + ".jpg");
    std::rename((path + ".jpg").c_str(), path.c_str());
    return path;
}

// The same photo as an editor saves it: a print profile of 187 KB, then the camera's EXIF and an XMP packet, all before
// the frame header.
std::string writeEditedPhoto(const std::string& filename, int seed) {
    const std::string path = writePhoto(filename, seed);
    const std::string photo = files::read(path).value_or("");
    files::writeAtomically(path, test::withSegments(photo, test::profileSegments(187'000) + test::exifSegment(1) +
                                                               test::xmpSegment(8'000)));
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
        return slowestFrame([&] { return put(image).sized(130, 130).at(960, 540).in(stage()); }, [&] { return shown; });
    }

    // The same for a picture of a downloaded pack that a phonics step places, scaled to the letter's box as the
    // writing step does.
    double slowestPackArrival(const std::string& filename) {
        RefPtr<Sprite> picture;
        return slowestFrame(
            [&] {
                picture = putDownloaded(filename).node();
                if (!picture) return static_cast<Node*>(nullptr);
                return static_cast<Node*>(put(picture).scaled(800 / picture->height()).at(960, 540).in(stage()));
            },
            [&] { return picture && picture->getSpriteFrame()->getTexture()->canDraw(); });
    }

private:
    // The first frame is the one in which the picture enters.
    double slowestFrame(const std::function<Node*()>& place, const std::function<bool()>& isShown) {
        draw();
        double slowest = 0;
        const Stopwatch waiting(Kind::Wall);
        Stopwatch frame(Kind::Wall);
        Node* placed = place();
        if (!placed) return INFINITY;
        for (int after = 0; after < 5 && waiting.elapsed() < kLongestWaitMs; frame = Stopwatch(Kind::Wall)) {
            Stage::getInstance()->step(test::Pupil::kFrame);
            draw();
            slowest = std::max(slowest, frame.elapsed());
            if (isShown()) ++after;
        }
        placed->removeFromParent();
        Stage::getInstance()->step(test::Pupil::kFrame);
        return isShown() ? slowest : INFINITY;
    }
};

}  // namespace

// Each figure is the worst of its tries: a frame that misses its time once is seen by the pupil.
void measurePictures(Report& report) {
    PictureTour tour;
    double slowest = 0;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        double worst = 0;
        for (int picture = 0; picture < kPictures; ++picture) {
            const std::string url = format("http://127.0.0.1:1/photo_%d_%d.jpg", attempt, picture);
            writePhoto(FileServer::urlToFilename(url), picture);
            const double time = tour.slowestArrival(url);
            report.note(format("  %s %.1f", url.c_str(), time));
            worst = std::max(worst, time);
        }
        report.note(format("try %d: slowest frame %.1f ms", attempt + 1, worst));
        slowest = std::max(slowest, worst);
    }
    report.add({"picture_frame_ms", slowest, 33, "slowest frame while a 12 MP avatar arrives, worst of 3 tries"});

    // The worst of the tries of a pack's picture, each of a file of its own that `write` makes.
    const auto worstPackArrival = [&](const char* kind, const auto& write) {
        double worst = 0;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            const std::string name = format("%s_%d.jpg", kind, attempt);
            write(name, attempt);
            const double time = tour.slowestPackArrival(name);
            report.note(format("try %d: slowest frame %.1f ms while %s arrives", attempt + 1, time, name.c_str()));
            worst = std::max(worst, time);
        }
        return worst;
    };
    report.add({"pack_picture_frame_ms", worstPackArrival("pack_photo", writePhoto), 33,
                "slowest frame while a 12 MP picture of a pack arrives, placed by a phonics step, worst of 3 tries"});
    report.add({"pack_profile_frame_ms", worstPackArrival("pack_edited", writeEditedPhoto), 33,
                "the same with a 187 KB print profile, EXIF and XMP before its frame header, worst of 3 tries"});
}

}  // namespace qm::bench
