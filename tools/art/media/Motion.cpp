/*
 * Turns list entries into moving pictures: a GIF from one animated picture, or an MP4 from still
 * slides with a spoken track. A video's first layer holds its settings; a slide layer opens a new
 * picture, and the layers after it are added to that picture. slidesOf and writeVideo share
 * readSlides, so both see the same slides. Both writers put frames numbered from 0 without gaps
 * into a scratch directory, as ffmpeg's %d pattern expects, and then encode them.
 */
#include "tools/art/media/Motion.h"

#include <cmath>

#include "tools/art/media/Sound.h"
#include "tools/art/pipeline/Files.h"
#include "tools/art/recipes/Picture.h"

namespace qm::art {
namespace {

// At the 10 frames a second passed to ffmpeg, one loop lasts 1.2 seconds.
constexpr int kAnimationFrames = 12;
constexpr int kVideoRate = 4;
// A 1920x1080 slide becomes 960x540, whose even sides suit yuv420p.
constexpr double kSlideScale = 0.5;

struct Slide {
    Entry picture;
    std::string narration;
    double hold = 0;
};

// The caption is appended as a finished token after parsing, so spaces or a plus sign in it are
// not read as list syntax.
Args withCaption(const std::string& layer, const std::string& caption) {
    const Args args = parseLayers(layer)[0];
    auto tokens = args.tokens();
    tokens.push_back({"", caption, true});
    return {args.recipe(), tokens};
}

// The first caption is the heading and an optional second one the body. The narration is say=, or
// else the body, or else the heading.
Slide readSlide(const Entry& video, Args args, const std::string& stage) {
    const std::string heading = args.requiredCaption(), body = args.caption().value_or("");
    Slide slide{{video.place, "slide", "1920x1080", parseLayers(stage)},
                args.option("say", body.empty() ? heading : body),
                args.number("hold", 0)};
    slide.picture.layers.push_back(withCaption("title gold fs=100 size=1200x140 at=800,860", heading));
    slide.picture.layers.push_back(withCaption("text white wrap fs=84 size=1200x540 at=800,490", body));
    args.requireAllRead();
    return slide;
}

// Any other layer is drawn on the slide before it.
std::vector<Slide> readSlides(const Entry& video, Args& settings) {
    const std::string stage = "backdrop " + settings.option("backdrop", "classroom") +
                              " + board size=1440x900 at=800,570 shadow=16 + " + settings.option("host", "teacher") +
                              " size=440x640 at=1690,330";
    std::vector<Slide> slides;
    // Layer 0 is the settings, so slides are looked for from layer 1.
    for (auto layer = video.layers.begin() + 1; layer != video.layers.end(); ++layer) {
        if (layer->recipe() == "slide") {
            slides.push_back(readSlide(video, *layer, stage));
        } else if (!slides.empty()) {
            slides.back().picture.layers.push_back(*layer);
        } else {
            throw std::runtime_error("a video starts with a slide");
        }
    }
    if (settings.recipe() != "video" || slides.empty())
        throw std::runtime_error("expected video + slide \"heading\" ...");
    return slides;
}

}  // namespace

void writeAnimation(const Entry& entry, const Stock& stock, const fs::path& gif) {
    const Scratch scratch;
    const Picture picture(entry);
    for (int i = 0; i < kAnimationFrames; ++i) {
        // The phase runs from 0 to 11/12 and stops short of 1, which would repeat the first frame
        // when the loop restarts.
        picture.render(stock, kContentScale, 1.0 * i / kAnimationFrames).save(scratch / (std::to_string(i) + ".png"));
    }
    // A GIF palette has at most 256 colours, so one stream builds a palette from the frames and
    // the other is mapped onto it.
    runFfmpeg({"-framerate", "10", "-i", scratch / "%d.png", "-filter_complex",
               "split[a][b];[a]palettegen[p];[b][p]paletteuse", gif});
}

std::vector<Entry> slidesOf(const Entry& video) {
    // pace is not read on this path, so requireAllRead here would reject a video that sets it.
    Args settings = video.layers[0];
    std::vector<Entry> pictures;
    for (const Slide& slide : readSlides(video, settings)) pictures.push_back(slide.picture);
    return pictures;
}

void writeVideo(const Entry& video, const Stock& stock, const fs::path& mp4) {
    Args settings = video.layers[0];
    // The floor keeps the division of hold by pace, and the speaking speed, away from zero.
    const double pace = std::max(0.1, settings.number("pace", 1));
    const auto slides = readSlides(video, settings);
    // Must follow readSlides, which reads the backdrop and host settings.
    settings.requireAllRead();

    const Scratch scratch;
    Sound track;
    int frame = 0;
    for (size_t i = 0; i < slides.size(); ++i) {
        const fs::path still = scratch / ("slide" + std::to_string(i) + ".jpg");
        Picture(slides[i].picture).render(stock, kSlideScale).save(still);
        // Taken from the frame count, not from the last end, so rounding to quarter seconds never
        // lets sound and picture drift apart.
        const double start = 1.0 * frame / kVideoRate;
        if (!slides[i].narration.empty()) track.mix(Sound::speech(slides[i].narration, pace), start + 0.3);
        // Speech of 2.2 seconds on the first slide ends at 2.5, so end is 2.8. That gives 12
        // frames, and the next slide starts at 3.0. A silent slide stays for at least a second.
        const double end = std::max({track.seconds() + 0.3, start + 1, start + slides[i].hold / pace});
        // Each slide is rendered once; its repeated frames are links to that still.
        for (; frame < end * kVideoRate; ++frame) fs::create_symlink(still, scratch / (std::to_string(frame) + ".jpg"));
    }
    track.padTo(1.0 * frame / kVideoRate);
    track.saveWave(scratch / "track.wav");
    runFfmpeg({"-framerate", std::to_string(kVideoRate),
               "-i",         scratch / "%d.jpg",
               "-i",         scratch / "track.wav",
               "-c:v",       "libx264",
               "-preset",    "ultrafast",
               "-crf",       "27",
               "-g",         "40",
               "-threads",   "1",
               "-pix_fmt",   "yuv420p",
               "-c:a",       "aac",
               "-aac_coder", "fast",
               "-b:a",       "40k",
               "-movflags",  "+faststart",
               mp4});
}

}  // namespace qm::art
