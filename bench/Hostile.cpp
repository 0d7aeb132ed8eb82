/*
 * Measures the time, memory, stack and disk that outsized input costs the app, and reports each
 * figure beside its limit. JSON parsing, question layouts and two styles are measured in the
 * bench's own process; the cases of the table run in children. For those, runCase forks and
 * executes the bench program again, which finds its case through runHostileCase. The child prints
 * one message a line on its standard output, and the parent collects the figures while it polls
 * processor time, memory and disk against the caps. The keys that a case prints must be those that
 * its table entry lists.
 */
#include <fcntl.h>
#include <gif_lib.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Resident.h"
#include "bench/Stopwatch.h"
#include "data/files/FileServer.h"
#include "data/files/VFileUtils.h"
#include "data/player/Player.h"
#include "engine/core/Budgets.h"
#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/render/MovieSprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "exercise/common/ExplanationPage.h"
#include "exercise/common/QuestionView.h"
#include "framework/PictureLoader.h"
#include "hosts/desktop/BuildPaths.h"
#include "products/phonics/script/ScriptParser.h"
#include "products/reading/Book.h"
#include "question/Parser.h"
#include "question/Question.h"
#include "tests/support/DeflatedZip.h"
#include "tests/support/DiskOfItsOwn.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/Measuring.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestPictures.h"
#include "ui/images/VImage.h"
#include "ui/style/Magician.h"
#include "ui/text/VHtml.h"

namespace qm::bench {
namespace {

using Kind = Stopwatch::Kind;

// The most tries that a measurement gets. Those that go by kRetriedBelowMs stop after the first
// when it is slow.
constexpr int kTries = 3;

// {"m0000000":0,...} or [0,...] of about `bytes`.
std::string numbered(bool object, std::size_t bytes) {
    // Entries are added until the size is reached, so the text may run over by part of one entry.
    // For an object of 20 bytes the length goes 1, 14, 27 and stops there, with two members. The
    // closing bracket replaces the last comma, so `bytes` must be above 1, or it would replace the
    // opening bracket instead.
    std::string text(1, object ? '{' : '[');
    for (int i = 0; text.size() < bytes; ++i) {
        text += object ? format("\"m%07d\":%d,", i, i) : format("%d,", i);
    }
    text.back() = object ? '}' : ']';
    return text;
}

// Like the object above, but by count instead of by size. The numbers are padded to seven digits,
// so the names are distinct and equally long. The count must be at least one, since the closing
// brace takes the place of the last comma.
std::string membersText(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += format("\"m%07d\":%d,", i, i);
    text.back() = '}';
    return text;
}

// The least of the tries, in processor time of this thread, so that other work on the machine
// disturbs it little. The check for an empty result makes the bench fail instead of reporting the
// time of a parse that produced nothing.
double parseTime(const std::string& text) {
    Best best;
    for (int i = 0; i < kTries; ++i) {
        best.offer(meanTime(Kind::Thread, 1, [&] {
            if (Json::parse(text).empty()) throw std::runtime_error("the JSON came out empty");
        }));
    }
    return best.value;
}

// One table row of 64 columns, whose last cell holds the digits: the table narrows it to a digit a line.
Json narrowCell(int digits) {
    std::string text;
    while (static_cast<int>(text.size()) < digits) text += "0123456789";
    // The loop above adds ten digits at a time and may overshoot, so the text is cut to the exact
    // count: 25 digits are built as 30 and then shortened.
    text.resize(static_cast<std::size_t>(digits));
    Json row = Json::array();
    // Counting from 1 gives 63 cells of eight characters, which leaves the cell with the digits as
    // the 64th.
    for (int i = 1; i < 64; ++i) row.PushBack(Json{{"value", "一二三四五六七八"}});
    row.PushBack(Json{{"value", text}});
    return Json{{"type", "table"}, {"value", Json::array({row})}};
}

// Every part of a question record that the exercise screens lay out, each such a table: the caption; the answer, with
// a choice whose option is one and a blank; the solution, which shows that option again and a table of its own; the
// analysis, the detail and the comment.
Json hostileRecord(const Json& cell) {
    // The cell goes in at seven places: the option, the caption, the answer, the solution, the
    // analysis, the detail and the comment. With 800,000 digits in each, the record holds 5.6
    // million digits.
    const Json choice{
        {"type", "select"}, {"index", 0}, {"options", Json::array({Json{{"tag", "A"}, {"option", cell}}})}};
    const Json blank{{"type", "text"}, {"index", 1}};
    return Json{{"id", 1},
                {"type", 0},
                {"content", {{"caption", cell}, {"answer", Json::array({choice, blank, cell})}}},
                {"solution", Json::array({Json{{"value", "A"}}, Json{{"value", cell}}})},
                {"analyze", cell},
                {"detail", cell},
                {"comment", cell}};
}

// Level i uses level i + 1 twice; the last is a plain node.
Json doublingTemplates(int levels) {
    // The text grows by one entry a level while the tree that it describes doubles. With 22 levels
    // there are 23 entries, yet a full expansion would have 2^22 leaves and 2^23 - 1, or
    // 8,388,607, nodes. The entry after the loop uses no other, which ends the chain.
    Json entries = Json::object();
    for (int level = 0; level < levels; ++level) {
        const Json use{{"type", "template"}, {"value", format("l%d", level + 1)}};
        entries.at(format("l%d", level)) = Json{{"type", "node"}, {"children", Json::array({use, use})}};
    }
    entries.at(format("l%d", levels)) = Json{{"type", "node"}};
    return entries;
}

// What the files and folders below a folder take on disk, in MiB: the blocks allocated to them, for a folder takes a
// block though it holds no byte.
double mebibytesBelow(const std::string& folder) {
    // The calls that take an error code do not throw, which matters because the parent walks this
    // folder while the child is still writing to it. A missing folder gives 0, and an error on the
    // way ends the walk with the sum so far.
    std::error_code error;
    double bytes = 0;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        struct stat status {};
        // st_blocks counts units of 512 bytes whatever the block size of the disk: a file of one
        // byte that occupies a 4 KiB block has 8 of them and adds 4096. With lstat a symbolic link
        // counts as itself, not as what it points to.
        if (lstat(entry->path().c_str(), &status) == 0) bytes += static_cast<double>(status.st_blocks) * 512;
    }
    return bytes / (1 << 20);
}

// Each of the cases below runs in a process of its own, so that the resident peak that it reports is its own and
// not what an earlier case left in the heap; within that process the high-water mark is reset before it. The
// process is ended when it goes past a cap, since an app that did not bound them would take minutes or gigabytes on
// some.
constexpr double kCapSeconds = 15;          // processor time after the case's input is made
// Compared with the whole resident memory of the child, not with its growth, and from the child's
// start, so the making of the input has to fit as well. The webp case, for one, first fills a
// raster of 256 MiB.
constexpr double kCapMebibytes = 1536;      // resident
// Checked once the case has named a folder through disk(); a case that names none has no disk cap.
constexpr double kCapDiskMebibytes = 1024;  // left on disk
// A case that takes less than this is tried again, and the least of its tries is taken.
constexpr double kRetriedBelowMs = 1000;

// The child's side: a sandbox with a stage, which prints each figure as a line "figure KEY VALUE".
class CaseRun : public test::Sandbox {
public:
    // The parent splits the line at the first space after the key, so a key must not contain one.
    // The stream prints six significant digits. std::endl flushes, which a pipe needs: a figure
    // printed before the child is killed still reaches the parent.
    void figure(const std::string& key, double value) const {
        std::cout << "figure " << key << ' ' << value << std::endl;
    }
    void note(const std::string& line) const { std::cout << "note " << line << std::endl; }
    // From here on the caps hold; what came before made the input.
    void measuring() const { std::cout << "measuring" << std::endl; }
    // Names the folder whose size the parent watches from now on. The parent also deletes it with
    // all its contents when the case is over, so it must belong to the case alone. A second call
    // replaces the first folder.
    void disk(const std::string& folder) const { std::cout << "disk " << folder << std::endl; }

    // The least time (on this thread) and resident peak of `work` over a few tries, or of one when it is slow.
    void measure(const std::string& name, const std::function<void()>& work) const {
        // A first try of 300 ms is followed by two more, while one of 1,200 ms stands alone.
        // `work` may therefore run several times and has to leave things as it found them. The
        // stopwatch runs inside the function given to peakGrowth, so that what peakGrowth does
        // around it is not timed. The least time and the least peak are kept apart and may come
        // from different tries.
        Best milliseconds, mebibytes;
        for (int i = 0; i < kTries && (i == 0 || milliseconds.value < kRetriedBelowMs); ++i) {
            double elapsed = 0;
            mebibytes.offer(peakGrowth([&] {
                const Stopwatch watch(Kind::Thread);
                work();
                elapsed = watch.elapsed();
            }));
            milliseconds.offer(elapsed);
        }
        figure(name + "_ms", milliseconds.value);
        figure(name + "_mib", mebibytes.value);
    }

    // This and the next two pass members of the sandbox on to the cases, which are free functions
    // and lambdas.
    Node* onStage() const { return stage(); }
    std::string path(const std::string& name) const { return dataPath(name); }
    void frame(float seconds) { advance(seconds); }

private:
    void TestBody() override {}
};

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    // Reserved at its exact size, so that the text does not outgrow its buffer while it is built,
    // however long it gets. Zero times gives an empty text, which templateDepth relies on.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The parser and the text are made before the measuring line, so the figures cover the parse
// alone. The pieces are short but many: "&nbsp;" 300,000 times is 1.8 MB of text, and "[br]"
// 2,000,000 times is 8 MB.
void questionText(CaseRun& run, const std::string& name, std::string_view piece, std::size_t times) {
    const auto parser = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, 1600);
    const Json text(repeated(piece, times));
    run.measuring();
    run.measure(name, [&] { parser->parse(text); });
}

void markup(CaseRun& run, const std::string& name, const std::string& text) {
    // Registered for the images case, whose tags name the file 'dot'. The other markups do not use
    // it.
    test::addFrame("dot", Image(4, 4));
    run.measuring();
    run.measure(name, [&] { VHtml::create(text, 800); });
}

// Frames of one colour each, covering the whole canvas and shown for `delay` hundredths of a second. The first stays
// when it ends; the others do as `disposal` says.
std::string gifOfFrames(CaseRun& run, int width, int height, int frames, int delay, int disposal) {
    const std::string path = run.path("movie.gif");
    // A GIF palette has a power of two of entries, here 2^3. The first five are set and the
    // remaining three stay black; the frames take their colour as frame % 5 and so keep to the
    // five that are set.
    GifColorType colors[8] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
    const ColorMapObject palette{8, 3, false, colors};
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, nullptr);
    // Asks for GIF89a, the version that has the control extensions written below. It has to come
    // before the screen descriptor, because giflib writes the version at the head of the file
    // together with it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, &palette);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int frame = 0; frame < frames; ++frame) {
        const GraphicsControlBlock control{frame ? disposal : DISPOSAL_UNSPECIFIED, false, delay, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        // A graphics control extension applies to the image that follows it, so the delay and the
        // disposal go out before the image descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, EGifGCBToExtension(&control, extension), extension);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        std::fill(row.begin(), row.end(), static_cast<GifPixelType>(frame % 5));
        // The same row is written for every line, so a frame compresses to very little however
        // large its canvas is: the file is small and the decoded picture is not.
        for (int y = 0; y < height; ++y) EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, nullptr);
    return path;
}

// Shows the movie as a screen does, from the download cache through a VImage, each frame as long as the one before
// took, up to a quarter of a second, and no sooner than a display of 60 Hz shows the next, so that what is decoded
// ahead has the time that it has in the app: the slowest frame on the main thread from its entering the stage while
// it arrives and plays, and the resident peak of loading and showing it.
constexpr int kShownFrames = 12;
// A movie that has not shown by then is noted as refused, so that a loader that stays busy cannot
// hold the loop for ever.
constexpr double kLongestArrivalMs = 20'000;

// The defaults are the shape of the "gif" case: two frames that take 64 MiB each when decoded at
// four bytes a pixel, and that last 0.02 s each. The other cases name only the fields that differ.
struct MovieShape {
    int width = 4096, height = 4096, frames = 2, delay = 2, disposal = DISPOSAL_UNSPECIFIED;
};

void showMovie(CaseRun& run, const std::string& name, const std::string& file, int frames, float loop) {
    const std::string url = "http://127.0.0.1:1/" + name;
    const std::string folder = FileServer::getInstance()->getGroupPath("");
    // The folder has to exist before the rename. The file then lies in the cache under the name
    // that its URL maps to, so the picture is loaded as one downloaded earlier.
    files::makeDirectories(folder);
    std::filesystem::rename(file, folder + FileServer::urlToFilename(url));
    // One frame ahead of the measuring, so that the first frame of the stage does not count as the
    // slowest of the movie.
    run.frame(1 / 60.f);
    run.measuring();
    double slowest = 0;
    const double mebibytes = peakGrowth([&] {
        auto image = VImage::create(url);
        bool shown = false;
        // Set before the image enters the stage, so that a load that ends early is not missed.
        image->loadedCallback = [&shown] { shown = true; };
        const Stopwatch arriving(Kind::Wall);
        run.onStage()->addChild(image);
        float step = 1 / 60.f, played = 0;
        const MovieSprite* sprite = nullptr;
        int steps = 0, changes = 0;
        // Ends when the movie has been found, has had kShownFrames steps and has played for `loop`
        // seconds, whichever comes last. For gif_page the loop is 8 x 0.1 s x 1.2 = 0.96 s, about
        // 58 steps of 1/60 s. For gif it is 0.048 s, so there the twelve steps decide.
        for (; !sprite || steps < kShownFrames || played < loop; ++steps) {
            // Taken before the step, so that the sleep at the end fills up what is left of a
            // sixtieth of a second. After a step that took longer, the sleep returns at once.
            const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
            const int before = sprite ? sprite->getFrameIndex() : 0;
            // Processor time of this thread, so decoding done on a worker does not count, while a
            // main thread that decodes for itself shows up in the slowest frame.
            const Stopwatch watch(Kind::Thread);
            Stage::getInstance()->step(step);
            const double elapsed = watch.elapsed();
            slowest = std::max(slowest, elapsed);
            // The next step is as long as this one took: 40 ms gives 0.04 s, 5 ms is raised to
            // 1/60 s, and 2 s is cut to 0.25 s.
            step = std::clamp(static_cast<float>(elapsed / 1000), 1 / 60.f, 0.25f);
            if (sprite) {
                played += step;
                // Counts the steps that changed the frame, not the frames passed: a step that
                // skips two frames adds one, and a step that goes round to the same frame adds
                // none.
                changes += sprite->getFrameIndex() != before;
            } else if (shown) {
                // A picture that loaded as a still one has no MovieSprite as its first child. The
                // return then leaves only the lambda, so both figures are still printed below,
                // with the slowest frame and the peak up to that point.
                sprite = dynamic_cast<const MovieSprite*>(image->children().at(0).get());
                if (!sprite) return run.note(name + ": shown still");
                run.note(format("%s: shown %.1f ms after entering, in %d frames", name, arriving.elapsed(), steps + 1));
                // Starts the count afresh, so that the frames spent waiting for the picture do not
                // count towards the twelve in which it plays.
                steps = 0;
            } else if (arriving.elapsed() > kLongestArrivalMs || !PictureLoader::getInstance()->isLoading()) {
                // Tested after `shown`, so a picture that arrives in the very step in which the
                // loader falls idle counts as shown. An idle loader without a callback means that
                // the picture will not come.
                return run.note(name + ": refused");
            }
            std::this_thread::sleep_until(due);
        }
        run.note(format("%s: at frame %d of %d after %d steps, %d frames shown", name, sprite->getFrameIndex(), frames,
                        steps, changes));
        image->removeFromParent();
        run.frame(1 / 60.f);
    });
    run.figure(name + "_frame_ms", slowest);
    run.figure(name + "_mib", mebibytes);
}

void playMovie(CaseRun& run, const std::string& name, const MovieShape& shape) {
    const std::string path = gifOfFrames(run, shape.width, shape.height, shape.frames, shape.delay, shape.disposal);
    run.note(format("%s: %d frames of %d x %d%s, %.1f KB", name, shape.frames, shape.width, shape.height,
                    shape.disposal == DISPOSE_PREVIOUS ? " that restore" : "",
                    static_cast<double>(std::filesystem::file_size(path)) / 1000));
    // A round and a little more, so that every frame shows.
    showMovie(run, name, path, shape.frames, static_cast<float>(shape.frames * shape.delay) / 100 * 1.2f);
}

// A screen recording as ffmpeg makes it: 10 s at 30 frames a second of 1280 x 720, each frame the rectangle that
// changed.
void playRecording(CaseRun& run) {
    // The ending of the name tells ffmpeg which format to write, and the quotes in the command
    // keep a path with spaces whole for the shell. When ffmpeg cannot be run or fails, the case
    // leaves a note and prints no figures.
    const std::string path = run.path("recording.gif");
    const std::string command =
        "ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=1280x720:rate=30 -frames:v 300 -y '" + path + "'";
    if (std::system(command.c_str()) != 0) return run.note("gif_recording: ffmpeg failed");
    run.note(format("gif_recording: 300 frames of 1280 x 720 from ffmpeg, %.1f MB",
                    static_cast<double>(std::filesystem::file_size(path)) / 1e6));
    // At least half a second of the ten is played, which is 30 steps of 1/60 s, so the cost of
    // opening a long movie weighs more than that of playing it through.
    showMovie(run, "gif_recording", path, 300, 0.5f);
}

// An animated WebP as ffmpeg makes it through libwebp: 2 s at 30 frames a second of 1280 x 720.
void playAnimatedWebp(CaseRun& run) {
    // Written by ffmpeg for the same reason as the recording: the frames differ from one another
    // as real ones do, unlike the plain colours of gifOfFrames.
    const std::string path = run.path("movie.webp");
    const std::string command =
        "ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=1280x720:rate=30 -frames:v 60 "
        "-loop 0 -y '" +
        path + "'";
    if (std::system(command.c_str()) != 0) return run.note("webp_movie: ffmpeg failed");
    run.note(format("webp_movie: 60 frames of 1280 x 720 from ffmpeg, %.1f MB",
                    static_cast<double>(std::filesystem::file_size(path)) / 1e6));
    showMovie(run, "webp_movie", path, 60, 0.5f);
}

// A canvas of one pixel under 60 interlaced frames of 16384 x 3072, each decoded whole whatever it shows.
void playOversized(CaseRun& run) {
    // A frame has 50,331,648 pixels, or 48 MiB at a byte a pixel, and there are 60 of them for a
    // canvas that shows one. A check of the canvas size alone would let this file through.
    const std::string path = run.path("oversized.gif");
    test::writeOversizedFrames(path, 60, 16384, 3072);
    run.note(format("gif_oversized: 60 interlaced frames of 16384 x 3072 on a canvas of 1 x 1, %.1f MB",
                    static_cast<double>(std::filesystem::file_size(path)) / 1e6));
    showMovie(run, "gif_oversized", path, 60, 0.5f);
}

// A label whose text is "{$p}" 4,000 times, with a parameter of 1,000 bytes: a 17 KB style.
void placeholders(CaseRun& run) {
    // The text has 16,000 bytes, but with the parameter put in at each placeholder it comes to
    // 4,000,000. The input is small; the label that it asks for is not.
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "{$p}";
    Magician style(Json{{"label", Json{{"type", "label"}, {"text", text}, {"fontsize", 30}}}}, 1920, 1080);
    style.setParams({{"p", std::string(1000, 'p')}});
    run.note(format("placeholders: a style of %.1f KB", static_cast<double>(text.size()) / 1000));
    run.measuring();
    run.measure("placeholders", [&] {
        const auto label = style.loadNode(Json("label"));
        put(label).in(run.onStage());
        run.frame(1 / 60.f);
        // Taken off again and followed by a frame, so that the next try starts from the same empty
        // stage. The removal is part of the measured time.
        label->removeFromParent();
        run.frame(1 / 60.f);
    });
}

// A style whose entry of buttons is copied under 30,000 numbered names, each built by its name into one screen and
// then emptied, as a screen builds the entries of its file.
void entries(CaseRun& run) {
    std::string text = "{";
    for (int i = 0; i < 30'000; ++i) {
        text += format(R"(%s"overs%d": [{"type": "button", "name": "btn_back", "normal": "g_back_normal.png", )"
                       R"("x": 1810, "y": -90, "py": 1}])",
                       i ? "," : "", i);
    }
    // The closing brace is added here, since the loop leaves the object open. Parsing the text
    // belongs to the input and is not measured.
    Magician style(Json::parse(text + "}"), 1920, 1080);
    run.note(format("entries: a style of %.1f MB", static_cast<double>(text.size()) / 1e6));
    run.measuring();
    run.measure("entries", [&] {
        // The holder is on the stage before anything is loaded into it, so the buttons enter the
        // stage as they are built. All 30,000 gather under this one node before it is emptied.
        Node* holder = put(Node::create()).in(run.onStage());
        for (int i = 0; i < 30'000; ++i) style.loadChildren(holder, Json(format("overs%d", i)));
        run.frame(1 / 60.f);
        holder->removeAllChildren();
        run.frame(1 / 60.f);
        holder->removeFromParent();
    });
}

// A repeat of interval 0 over a sequence of delays, 30 MB of script, running: the slowest of its frames, and the
// resident peak of reading and running it.
void endlessRepeat(CaseRun& run) {
    // Each delay takes 30 bytes of text, so 30 MB of script hold about a million of them. The last
    // comma becomes the bracket that closes the sequence, and the two braces close the repeater
    // and the repeat.
    std::string script = R"({"type":"repeat","interval":0,"repeater":{"type":"sequence","value":[)";
    while (script.size() < 30'000'000) script += R"({"type":"delay","duration":1},)";
    script.back() = ']';
    script += "}}";
    const Json json = Json::parse(script);
    run.note(format("script: %.1f MB", static_cast<double>(script.size()) / 1e6));
    script = {};
    run.frame(1 / 60.f);
    run.measuring();
    double slowest = 0;
    // The peak takes in parsing the script, starting it and running its frames. The time below
    // covers the frames alone, so a slow parse does not show in script_frame_ms.
    const double mebibytes = peakGrowth([&] {
        const auto root = ScriptParser::create()->parseScript(json);
        root->start();
        for (int i = 0; i < kShownFrames; ++i) {
            const Stopwatch watch(Kind::Thread);
            run.frame(1 / 60.f);
            slowest = std::max(slowest, watch.elapsed());
        }
    });
    run.figure("script_frame_ms", slowest);
    run.figure("script_mib", mebibytes);
}

// A name of at most three letters for each number below 46,656, so that the names of a chain fit the text that a
// build may write.
std::string shortName(int number) {
    // Writes the number in base 36 with the lowest digit first: 0 gives "0", 36 gives "01" and
    // 20,000 gives "kff". The order of the digits does not matter, since the names need only be
    // distinct. The body runs before the test so that 0 gets a letter too.
    constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name;
    do {
        name += kLetters[number % 36];
        number /= 36;
    } while (number > 0);
    return name;
}

// A chain of templates, each naming the next with a parameter of its own, that ends in a label of `placeholders`
// "{$x}", a name that no level gives. The first is "0".
Json templateChain(int levels, int placeholders) {
    // With two levels and one placeholder the object has three entries: "0" uses "1", "1" uses
    // "2", and "2" is a label with the text "{$x}". The levels give the parameter "p" and none
    // gives "x", so the placeholders have nothing to take. The last format string closes the label
    // and the whole object.
    std::string text = "{";
    for (int level = 0; level < levels; ++level) {
        text += format(R"("%s": {"type": "template", "value": "%s", "params": {"p": "v"}},)", shortName(level),
                       shortName(level + 1));
    }
    text += format(R"("%s": {"type": "label", "text": "%s"}})", shortName(levels), repeated("{$x}", placeholders));
    return Json::parse(text);
}

// A chain of templates that ends in a label of 100,000 placeholders, built and shown: 20,000 of them, and 1,000,
// which a build may nest whole.
void placeholderChain(CaseRun& run) {
    for (const auto& [name, levels] : {std::pair{"placeholder_chain", 20'000}, {"placeholder_chain_whole", 1000}}) {
        Json entries = templateChain(levels, 100'000);
        run.note(format("%s: a style of %.2f MB", name, static_cast<double>(entries.dump().size()) / 1e6));
        Magician style(std::move(entries), 1920, 1080);
        // Printed once for each of the two chains. Every such line makes the parent start the
        // processor time anew, so each chain has the full cap for itself.
        run.measuring();
        run.measure(name, [&] {
            const auto node = style.loadNode(Json("0"));
            put(node).in(run.onStage());
            run.frame(1 / 60.f);
            // A build may give no node at all, and the time and memory that it took to get there
            // are measured all the same.
            if (node) node->removeFromParent();
            run.frame(1 / 60.f);
        });
    }
}

// The stack that `work` takes on a thread of its own, in KiB: its stack is painted before and read after.
double stackKibibytes(const std::function<void()>& work) {
    // Room for a deep recursion to finish, so that it is measured instead of overflowing. The
    // whole of it is painted and so resident, which adds 256 MiB to what the parent compares with
    // its cap.
    constexpr std::size_t kStack = std::size_t{256} << 20;
    constexpr unsigned char kPaint = 0xA5;
    std::vector<unsigned char> stack(kStack, kPaint);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack.data(), stack.size());
    pthread_t thread;
    // The thread gets a copy on the heap and deletes it when the work is done.
    auto* job = new std::function<void()>(work);
    pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* run = static_cast<std::function<void()>*>(argument);
            (*run)();
            delete run;
            return nullptr;
        },
        job);
    // The stack is a local buffer that the thread runs on, so the thread must have ended before
    // the buffer is read or freed.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    // A stack grows downwards, so the part that was not reached is at the low end and still has
    // its paint. If the first changed byte is at 253 MiB, then 3 MiB were used and the result is
    // 3072. A few bytes that happened to be written with the value of the paint hardly alter it.
    // What the thread library itself puts on the stack is included.
    std::size_t untouched = 0;
    while (untouched < stack.size() && stack[untouched] == kPaint) ++untouched;
    return static_cast<double>(stack.size() - untouched) / 1024;
}

// A chain of 15,000 templates that ends in a plain node, built: its time, memory and the stack that it takes.
void templateDepth(CaseRun& run) {
    Magician style(templateChain(15'000, 0), 1920, 1080);
    run.measuring();
    // Built here first and then once more on the painted stack. The two are kept apart so that the
    // 256 MiB of that stack do not enter the memory figure.
    run.measure("template_depth", [&] { style.loadNode(Json("0")); });
    run.figure("template_depth_stack_kib", stackKibibytes([&] { style.loadNode(Json("0")); }));
}

// The reply of the service that holds these items, as text.
std::string replyText(const Json& items) {
    return Json{{"errcode", 0}, {"data", {{"items", items}}}}.dump();
}

// A reply parsed and applied as the player applies the body of a read, after `before` has been applied unmeasured.
// Each try starts from what `before` leaves; the disk figure is what the cache holds after the first.
void applyReply(CaseRun& run, const std::string& name, const Json& before, const std::string& reply) {
    // The folder of the player's cache in this sandbox. The parent watches it during the case and
    // removes it afterwards.
    const std::string cache = run.path("ncache/");
    run.note(format("%s: a reply of %.2f MB", name, static_cast<double>(reply.size()) / 1e6));
    Player* player = Player::me();
    run.disk(cache);
    run.measuring();
    Best milliseconds, mebibytes;
    for (int i = 0; i < kTries && (i == 0 || milliseconds.value < kRetriedBelowMs); ++i) {
        // Applied again before every try and outside the measurement, so that each merge finds the
        // same lists to merge into and not the outcome of the try before.
        player->dealServerData(Json::parse(replyText(before)));
        double elapsed = 0;
        mebibytes.offer(peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            // The reply is parsed from its text inside the measurement, so the figures cover
            // parsing and applying together.
            player->dealServerData(Json::parse(reply));
            elapsed = watch.elapsed();
        }));
        milliseconds.offer(elapsed);
        // Taken after the first try, when `before` and the reply have been applied once. The
        // figure therefore includes what `before` wrote to the cache.
        if (i == 0) run.figure(name + "_disk_mib", mebibytesBelow(cache));
    }
    run.figure(name + "_ms", milliseconds.value);
    run.figure(name + "_mib", mebibytes.value);
}

// The ids stand beside the type and the data, not inside the data: a list of stages becomes
// {"type": "stages", "data": [...], "category_id": 11}.
Json replyItem(const char* type, Json data, std::initializer_list<vjson::Field> ids) {
    Json item{{"type", type}, {"data", std::move(data)}};
    for (const auto& [name, value] : ids) item.at(name) = value;
    return item;
}

// A refresh that prolongs `count` cached exercises of `bytes` each.
void prolongExercises(CaseRun& run, const std::string& name, int count, std::size_t bytes) {
    // The entries are applied first and unmeasured; the refresh then names them by type and id, as
    // in "exercise-7". The reply itself stays small, since it carries the keys and not the bodies:
    // 400 keys are about 6 KB, while the exercises that they name hold 2 MB.
    Json exercises = Json::array(), keys = Json::array();
    for (int i = 0; i < count; ++i) {
        exercises.PushBack(replyItem("exercise", std::string(bytes, 'q'), {{"stage_id", i}}));
        keys.PushBack(format("exercise-%d", i));
    }
    const Json refresh = Json::array({replyItem("refresh", {{"keys", keys}}, {{"expire", 1}})});
    applyReply(run, name, exercises, replyText(refresh));
}

// The key is the one that the case prints through figure(), and the limit is in the unit that the
// key ends in. A key that the child does not send is reported as infinite.
struct CaseFigure {
    std::string key;
    double limit;
    std::string meaning;
};

// The name is passed to the child on its command line, and runHostileCase takes the first case
// that has it, so names must be distinct.
struct HostileCase {
    std::string name;
    std::vector<CaseFigure> figures;
    std::function<void(CaseRun&)> run;
};

// A GIF whose canvas is a picture, played for its slowest frame, within the animation budget.
HostileCase movieCase(const std::string& name, const std::string& what, const MovieShape& shape) {
    // The lambda copies the name and the shape, because it is kept in the table long after this
    // call has returned. The budget is in bytes, and the shift by 20 turns it into MiB.
    return {name,
            {{name + "_frame_ms", 16, "the slowest frame while " + what + " plays"},
             {name + "_mib", static_cast<double>(budget::kAnimationBytes >> 20),
              "the resident peak of loading and playing it"}},
            [name, shape](CaseRun& run) { playMovie(run, name, shape); }};
}

// These are the two keys that CaseRun::measure makes from the same name. The limits are 100 ms and
// 50 MiB for every case that uses it.
std::vector<CaseFigure> timeAndMemory(const std::string& name, const std::string& what) {
    return {{name + "_ms", 100, what}, {name + "_mib", 50, "the resident peak that it adds"}};
}

// A picture from outside decoded for an avatar, as the loader's worker decodes it.
HostileCase avatarCase(const std::string& name, const std::string& what, double limitMs, double limitMib,
                       std::function<std::string()> make) {
    return {name,
            {{name + "_ms", limitMs, what + " decoded for an avatar"},
             {name + "_mib", limitMib, "the resident peak that it adds"}},
            [name, make](CaseRun& run) {
                // Made when the case runs, not when the table is built. Both the parent and each
                // child build the whole table, and neither should have to encode every photo for
                // that.
                const std::string file = make();
                run.note(format("%s: %.1f MB", name.c_str(), static_cast<double>(file.size()) / 1e6));
                run.measuring();
                bool decoded = false;
                run.measure(name, [&] {
                    decoded = Image().initWithData({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()},
                                                   {240, 240});
                });
                // A refusal is measured like a decoding, so the note is what tells a picture that
                // was cheap to decode from one that was turned away.
                run.note(name + (decoded ? ": decoded" : ": refused"));
            }};
}

const std::vector<HostileCase>& hostileCases() {
    // Built once in each process, on first use. The parent reads the names, keys and limits, and
    // the child runs one of the functions, so input that is costly to make belongs inside the
    // functions.
    static const std::vector<HostileCase> cases{
        {"nbsp", timeAndMemory("nbsp", "\"&nbsp;\" 300,000 times in a question text"),
         [](CaseRun& run) { questionText(run, "nbsp", "&nbsp;", 300'000); }},
        {"br", timeAndMemory("br", "\"[br]\" 2,000,000 times in a question text"),
         [](CaseRun& run) { questionText(run, "br", "[br]", 2'000'000); }},
        {"images", timeAndMemory("images", "60,000 inline images in one markup"),
         [](CaseRun& run) {
             markup(run, "images", "<div>" + repeated("<img file='dot' width='9' height='9'/>", 60'000) + "</div>");
         }},
        {"width0", timeAndMemory("width0", "1 MB of text in markup of width 0"),
         [](CaseRun& run) { markup(run, "width0", "<div width='0'>" + repeated("abcdefghij", 100'000) + "</div>"); }},
        {"lines", timeAndMemory("lines", "\"a\\n\" 512,000 times in one markup"),
         [](CaseRun& run) { markup(run, "lines", "<div>" + repeated("a\n", 512'000) + "</div>"); }},
        {"waiters",
         {{"waiters_ms", 100, "60,000 pictures of one URL entering the stage"},
          {"waiters_mib", 50, "the resident peak that it adds"},
          {"waiters_leaving_ms", 100, "the same pictures leaving it, with the frame after"}},
         [](CaseRun& run) {
             // All the pictures share one URL, so this measures many nodes that wait for one
             // picture and not many downloads. Entering and leaving are timed once each, on the
             // same markup.
             const auto html = VHtml::create(
                 "<div>" + repeated("<img src='http://127.0.0.1:9/a.png' width='9' height='9'/>", 60'000) + "</div>",
                 800);
             run.measuring();
             double milliseconds = 0;
             const double mebibytes = peakGrowth([&] {
                 const Stopwatch watch(Kind::Thread);
                 run.onStage()->addChild(html);
                 run.frame(0.1f);
                 milliseconds = watch.elapsed();
             });
             run.figure("waiters_ms", milliseconds);
             run.figure("waiters_mib", mebibytes);
             const Stopwatch leaving(Kind::Thread);
             html->removeFromParent();
             run.frame(1 / 60.f);
             run.figure("waiters_leaving_ms", leaving.elapsed());
         }},
        {"children",
         {{"children_ms", 100, "40,000 children on the stage removed at once"},
          {"children_mib", 50, "the resident peak that it adds"}},
         [](CaseRun& run) {
             const auto parent = Node::create();
             for (int i = 0; i < 40'000; ++i) parent->addChild(Node::create());
             run.onStage()->addChild(parent);
             run.measuring();
             double milliseconds = 0;
             const double mebibytes = peakGrowth([&] {
                 const Stopwatch watch(Kind::Thread);
                 // Timed once, since the parent is empty afterwards and a second try would have
                 // nothing to remove.
                 parent->removeAllChildren();
                 milliseconds = watch.elapsed();
             });
             run.figure("children_ms", milliseconds);
             run.figure("children_mib", mebibytes);
         }},
        {"book",
         {{"book_read_ms", 1000, "a book of 20,000 pages of 10 areas read"},
          {"book_first_ms", 1, "the first area of its last page found"}},
         [](CaseRun& run) {
             // Pages after the first are preceded by a comma, and so are areas. Page 19,999 gets
             // the track ids 199,990 to 199,999, which makes 200,000 areas in all.
             std::string text = R"({"bookpage": [)";
             for (int page = 0; page < 20'000; ++page) {
                 text += page ? ",{\"track_info\": [" : "{\"track_info\": [";
                 for (int area = 0; area < 10; ++area)
                     text += format("%s{\"track_id\": %d, \"mp3name\": \"a.mp3\"}", area ? "," : "", page * 10 + area);
                 text += "]}";
             }
             const Json document = Json::parse(text + "]}");
             run.measuring();
             // Left empty here so that the construction falls under the stopwatch while the book
             // stays alive for the search below.
             std::optional<Book> book;
             const Stopwatch reading(Kind::Thread);
             book.emplace(document);
             run.figure("book_read_ms", reading.elapsed());
             Best milliseconds;
             for (int i = 0; i < kTries; ++i) {
                 // A single search is short against the clock, so the mean of 20 is taken, and the
                 // best of such means. The check ensures that an area was really found on the last
                 // page.
                 milliseconds.offer(meanTime(Kind::Thread, 20, [&] {
                     if (book->getFirstTrack(book->pageCount() - 1) == Book::kNoTrack)
                         throw std::runtime_error("the last page has no area");
                 }));
             }
             run.figure("book_first_ms", milliseconds.value);
         }},
        {"zip",
         {{"zip_ms", 100, "2,000 entries of 1 MB of zeros unpacked where the disk has 1 GiB free"},
          {"zip_mib", 50, "the resident peak that it adds"},
          {"zip_disk_mib", 50, "what it writes"},
          {"zip_folders_ms", 100, "1,024 entries of deep folders, 259,072 folders in 1.1 MB, unpacked there"},
          {"zip_folders_mib", 50, "the resident peak that it adds"},
          {"zip_folders_disk_mib", 50, "what it writes, folders included"}},
         [](CaseRun& run) {
             // Each entry is a piece of 1 KiB repeated 1,024 times, which makes 1 MiB. The 2,000
             // of them come to nearly 2 GiB, more than the 1 GiB that the disk has free.
             std::vector<test::DeflatedEntry> entries;
             for (int i = 0; i < 2000; ++i)
                 entries.push_back({format("zeros/%04d.bin", i), std::string(1 << 10, '\0'), 1 << 10});
             const std::string bomb = run.path("bomb.zip"), folders = run.path("folders.zip");
             files::writeAtomically(bomb, test::deflatedZip(entries));
             files::writeAtomically(folders, test::deepFoldersZip());
             const std::string destination = run.path("unpacked/");
             // A pack may take what the disk has less a reserve, so these are unpacked onto a disk of their own with
             // 1 GiB free, as a phone may have, and 262,144 files; past that each is refused before it writes.
             files::makeDirectories(destination);
             if (!test::mountDiskOfItsOwn(destination, std::uint64_t{1} << 30, std::uint64_t{1} << 18))
                 return run.note("zip: cannot mount a disk of its own here");
             // Named only after the mount has succeeded, and it covers both archives, for they are
             // unpacked into two folders of this one disk.
             run.disk(destination);
             run.measuring();
             for (const auto& [archive, name] : {std::pair{bomb, "zip"}, std::pair{folders, "zip_folders"}}) {
                 const std::string into = destination + name + "/";
                 files::makeDirectories(into);
                 double milliseconds = 0;
                 bool unpacked = false;
                 const double mebibytes = peakGrowth([&] {
                     const Stopwatch watch(Kind::Thread);
                     unpacked = VFileUtils::unzip(archive, into);
                     milliseconds = watch.elapsed();
                 });
                 run.note(format("%s: %.2f MB, %s", name,
                                 static_cast<double>(std::filesystem::file_size(archive)) / 1e6,
                                 unpacked ? "unpacked" : "refused"));
                 run.figure(std::string(name) + "_ms", milliseconds);
                 run.figure(std::string(name) + "_mib", mebibytes);
                 // Measured on the archive's own folder, so what the first archive wrote does not
                 // count against the second.
                 run.figure(std::string(name) + "_disk_mib", mebibytesBelow(into));
             }
         }},
        {"gif",
         {{"gif_frame_ms", 16, "the slowest frame while a 4096 x 4096 GIF of 0.02 s frames shows"},
          {"gif_mib", 50, "the resident peak of loading and showing it"}},
         [](CaseRun& run) { playMovie(run, "gif", {}); }},
        {"gif1200",
         {{"gif1200_frame_ms", 16, "the same at 4096 x 1200, about the largest of that shape that is still shown"},
          {"gif1200_mib", 50, "the resident peak of loading and showing it"}},
         [](CaseRun& run) { playMovie(run, "gif1200", {.height = 1200}); }},
        {"gif5",
         {{"gif5_mib", 50, "the resident peak of a five-frame 4096 x 4096 GIF loaded and shown"}},
         [](CaseRun& run) { playMovie(run, "gif5", {.frames = 5, .delay = 10}); }},
        {"placeholders",
         timeAndMemory("placeholders", "a label of \"{$p}\" 4,000 times with a 1,000-byte parameter, built and shown"),
         placeholders},
        {"entries",
         timeAndMemory("entries", "an entry of a button copied under 30,000 names, each built by its name and shown"),
         entries},
        {"script",
         {{"script_frame_ms", 16, "the slowest frame of a 30 MB script's repeat of interval 0"},
          {"script_mib", 50, "the resident peak of reading and running it"}},
         endlessRepeat},
        movieCase("gif_page", "a 2048 x 1536 GIF of 8 frames of 0.1 s",
                  {.width = 2048, .height = 1536, .frames = 8, .delay = 10}),
        movieCase("gif_long", "62 frames of 1138 x 640", {.width = 1138, .height = 640, .frames = 62, .delay = 4}),
        movieCase("gif_restore", "4 frames of 2048 x 1536 that restore what they cover",
                  {.width = 2048, .height = 1536, .frames = 4, .delay = 10, .disposal = DISPOSE_PREVIOUS}),
        movieCase("gif_largest", "3 frames of 4096 x 3072 that restore",
                  {.width = 4096, .height = 3072, .frames = 3, .delay = 10, .disposal = DISPOSE_PREVIOUS}),
        {"gif_recording",
         {{"gif_recording_frame_ms", 16,
           "the slowest frame while a screen recording of 300 frames of 1280 x 720 "
           "from ffmpeg arrives and plays"},
          {"gif_recording_mib", static_cast<double>(budget::kAnimationBytes >> 20),
           "the resident peak of loading and playing it"}},
         playRecording},
        {"gif_oversized",
         {{"gif_oversized_frame_ms", 16,
           "the slowest frame while a 1 x 1 canvas of 60 interlaced frames of "
           "16384 x 3072 arrives and plays"},
          {"gif_oversized_mib", static_cast<double>(budget::kAnimationBytes >> 20),
           "the resident peak of loading and playing it"}},
         playOversized},
        {"webp_movie",
         {{"webp_movie_frame_ms", 16,
           "the slowest frame while an animated WebP of 60 frames of 1280 x 720 from "
           "ffmpeg arrives and plays"},
          {"webp_movie_mib", static_cast<double>(budget::kAnimationBytes >> 20),
           "the resident peak of loading and playing it"}},
         playAnimatedWebp},
        {"types",
         {{"types_ms", 100, "a reply of 100,000 entries of distinct types applied"},
          {"types_mib", 50, "the resident peak that it adds"},
          {"types_disk_mib", 50, "the disk blocks that the cache takes after it"}},
         [](CaseRun& run) {
             // The items are small and differ in nothing but their type, so the cost that shows is
             // the one for each type. Nothing is applied beforehand.
             Json items = Json::array();
             for (int i = 0; i < 100'000; ++i) items.PushBack(Json{{"type", format("t%d", i)}, {"data", 0}});
             applyReply(run, "types", Json::array(), replyText(items));
         }},
        {"members", timeAndMemory("members", "a mistake category merged with 40,000 members"),
         [](CaseRun& run) {
             // The list has one category, with the id 4. The reply names the same grade, course
             // and category, so its 40,000 members are merged into that element.
             const Json list = Json::array({Json{{"id", 4}, {"name", "分数"}}});
             const std::string members = membersText(40'000);
             const std::string reply = replyText(Json::array({replyItem(
                 "m_category", Json::parse(members), {{"grade_id", 1}, {"course_id", 2}, {"category_id", 4}})}));
             applyReply(run, "members",
                        Json::array({replyItem("m_categories", list, {{"grade_id", 1}, {"course_id", 2}})}), reply);
         }},
        {"stageids", timeAndMemory("stageids", "8,000 stages each given a new id by a stage item"),
         [](CaseRun& run) {
             Json list = Json::array();
             Json items = Json::array();
             for (int i = 0; i < 8000; ++i) {
                 list.PushBack(Json{{"id", i}, {"name", "第一关"}});
                 // The item addresses the stage by its old id and carries a new one, 10,000
                 // higher. The old ids end at 7,999, so a new id is never equal to one still in
                 // the list.
                 const Json stage{
                     {"id", 10'000 + i},
                     {"name", "分数的初步认识"},
                     {"me", {{"stars", 3}, {"locked", 0}, {"clovers", 1}, {"tasks", Json::array({1, 2})}}}};
                 items.PushBack(replyItem("stage", stage, {{"category_id", 11}, {"stage_id", i}}));
             }
             applyReply(run, "stageids", Json::array({replyItem("stages", list, {{"category_id", 11}})}),
                        replyText(items));
         }},
        avatarCase("jpeg_200mp", "a phone's 200 MP baseline photo (16320 x 12240)", 1500, 50,
                   [] { return test::makeJpeg({.width = 16320, .height = 12240}); }),
        avatarCase("jpeg_progressive_50mp", "a 50 MP progressive 4:2:0 photo (8160 x 6120)", 2000, 200,
                   [] { return test::makeJpeg({.width = 8160, .height = 6120, .progressive = true}); }),
        avatarCase("jpeg_scans", "187 KB of scans of empty blocks over 4096 x 4096", 100, 50,
                   [] { return test::emptyScansJpeg(4096, 4096, 187'000); }),
        // Its work is bounded by its bytes, at about what a real progressive photo costs a byte
        // (jpeg_progressive_50mp).
        avatarCase("jpeg_scans_1mb", "1 MB of scans of empty blocks over 4096 x 4096", 200, 50,
                   [] { return test::emptyScansJpeg(4096, 4096, 1'000'000); }),
        {"mistakes",
         {{"mistakes_ms", 100, "a mistake category of 3,000 members merged into 10,000 elements sharing its id"},
          {"mistakes_mib", 50, "the resident peak that it adds"},
          {"mistakes_disk_mib", 50, "the disk blocks that the cache takes after it"}},
         [](CaseRun& run) {
             // All the elements have the id that the reply names, so each of them matches. If each
             // got its own copy of the 3,000 members, there would be 30 million members to hold
             // and to write.
             Json list = Json::array();
             for (int i = 0; i < 10'000; ++i) list.PushBack(Json{{"id", 4}, {"name", "分数"}});
             const std::string reply =
                 replyText(Json::array({replyItem("m_category", Json::parse(membersText(3000)),
                                                  {{"grade_id", 1}, {"course_id", 2}, {"category_id", 4}})}));
             applyReply(run, "mistakes",
                        Json::array({replyItem("m_categories", list, {{"grade_id", 1}, {"course_id", 2}})}), reply);
         }},
        {"udkeys", timeAndMemory("udkeys", "a category's \"me\" of 1,000 members, its list named 100,000 times"),
         [](CaseRun& run) {
             const Json list = Json::array({Json{{"id", 5}, {"name", "分数"}}});
             Json names = Json::array();
             // The name is that of the list applied beforehand, with grade 1, course 2 and version
             // 3. A merge for every mention would put 1,000 members in 100,000 times, although the
             // first already does all that is needed.
             for (int i = 0; i < 100'000; ++i) names.PushBack("categories-1-2-3");
             Json item = replyItem("category_me", Json::parse(membersText(1000)),
                                   {{"grade_id", 1}, {"course_id", 2}, {"version_id", 3}, {"category_id", 5}});
             item.at("udkeys") = std::move(names);
             applyReply(
                 run, "udkeys",
                 Json::array({replyItem("categories", list, {{"grade_id", 1}, {"course_id", 2}, {"version_id", 3}})}),
                 replyText(Json::array({item})));
         }},
        {"refresh",
         {{"refresh_ms", 100, "a refresh that prolongs 400 exercises of 5 KB, as a grade holds them"},
          {"refresh_mib", 50, "the resident peak that it adds"},
          {"refresh_disk_mib", 50, "the disk blocks that the cache takes after it"}},
         [](CaseRun& run) { prolongExercises(run, "refresh", 400, 5000); }},
        {"fullest",
         {{"fullest_ms", 100,
           "a refresh that prolongs 950 entries of 4 KB, about the most that a small reply may write"},
          {"fullest_mib", 50, "the resident peak that it adds"},
          {"fullest_disk_mib", 50, "the disk blocks that the cache takes after it"}},
         [](CaseRun& run) { prolongExercises(run, "fullest", 950, 4000); }},
        {"placeholder_chain",
         {{"placeholder_chain_ms", 100, "a chain of 20,000 templates ending in a label of 100,000 placeholders"},
          {"placeholder_chain_mib", 50, "the resident peak that it adds"},
          {"placeholder_chain_whole_ms", 100, "the same of 1,000 templates, which a build nests whole"},
          {"placeholder_chain_whole_mib", 50, "the resident peak that it adds"}},
         placeholderChain},
        {"template_depth",
         {{"template_depth_ms", 100, "a chain of 15,000 templates built"},
          {"template_depth_mib", 50, "the resident peak that it adds"},
          {"template_depth_stack_kib", 1024, "the stack that building it takes"}},
         templateDepth},
        {"webp", timeAndMemory("webp", "a 2.6 KB lossless WebP of 8192 x 8192 decoded"),
         [](CaseRun& run) {
             const int side = 8192;
             // A white raster of 8192 x 8192 at four bytes a pixel, which is 256 MiB. Being of one
             // colour it encodes to almost nothing, but a decoding to the full size would need
             // those 256 MiB again, against a limit of 50. It stays in memory during the
             // measurement, which looks at the growth alone.
             const std::vector<std::uint8_t> white(static_cast<std::size_t>(side) * side * 4, 0xFF);
             std::uint8_t* output = nullptr;
             const std::size_t size = WebPEncodeLosslessRGBA(white.data(), side, side, side * 4, &output);
             // Copied into a string, since the output belongs to libwebp and is freed right after.
             const std::string bytes(reinterpret_cast<const char*>(output), size);
             WebPFree(output);
             run.note(format("webp: %.1f KB", static_cast<double>(bytes.size()) / 1000));
             run.measuring();
             bool decoded = false;
             run.measure("webp", [&] {
                 decoded = Image().initWithData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
             });
             run.note(decoded ? "webp: decoded" : "webp: refused");
         }},
    };
    return cases;
}

// The processor time of a process in seconds, and its resident memory in MiB.
double processorSeconds(pid_t process) {
    // Gives 0 when the process has no such file. A child that has ended but has not been waited
    // for still has one, so its time can be read until runCase reaps it.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    // The second field is the program's name in parentheses, which may itself contain spaces and
    // parentheses. Reading starts after the last closing one, at the third field, and so the index
    // below starts at 3.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index >= 14) ticks += std::stod(field);  // user and system time
    }
    // Ticks to seconds: 250 of user and 50 of system time, at 100 ticks a second, make 3 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs one case in a child, reading its lines and watching its caps. Gives what went over a cap, or nothing.
std::string runCase(const HostileCase& hostile, Report& report) {
    int ends[2];
    // Put together before the fork, so that the child has nothing to allocate between the fork and
    // the exec.
    const std::string program = buildPaths::binary() + "/bin/bench";
    // Both ends close themselves on exec. The copy that dup2 makes as the standard output does not
    // inherit that flag, so it is the one end that the child's program keeps.
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start a case");
    if (child == 0) {
        // The child is killed if the bench dies first, so a case without a parent to watch its
        // caps does not run on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDOUT_FILENO);
        // Starting the program anew gives the case a fresh heap; after a fork alone it would begin
        // with the memory of the parent.
        execl(program.c_str(), program.c_str(), "--hostile-case", hostile.name.c_str(), nullptr);
        // Reached only when the exec fails. _exit skips the parent's exit handlers and buffered
        // output, of which the child has copies, and the status makes runCase report the case as
        // failed.
        _exit(127);
    }
    // While the parent held a writing end itself, the read below would never report the end of the
    // child's output.
    close(ends[1]);
    std::map<std::string, double> figures;
    std::string pending, disk, over;
    // Below zero until the child says that it is measuring. Until then its processor time is not
    // compared with the cap.
    double started = -1;
    for (bool open = true; open;) {
        pollfd wanted{ends[0], POLLIN, 0};
        // Waits at most 20 ms, so the caps are checked regularly even when a case prints nothing
        // for a long time.
        if (poll(&wanted, 1, 20) > 0) {
            char chunk[4096];
            const ssize_t count = read(ends[0], chunk, sizeof chunk);
            open = count > 0;
            pending.append(chunk, count > 0 ? static_cast<std::size_t>(count) : 0);
            // A read may end in the middle of a line, so the rest stays in `pending` until its
            // newline comes: "figure gif_m" waits for "ib 41" and is then taken as one line.
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                const std::string line = pending.substr(0, end);
                if (line == "measuring") started = processorSeconds(child);
                if (line.starts_with("disk ")) disk = line.substr(5);
                if (line.starts_with("note ")) report.note(line.substr(5));
                if (line.starts_with("figure ")) {
                    // The key starts at 7, after "figure ". In "figure zip_ms 12.5" the next space
                    // is at 13, which gives the key "zip_ms" and the value 12.5.
                    const auto space = line.find(' ', 7);
                    figures[line.substr(7, space - 7)] = std::stod(line.substr(space + 1));
                }
            }
        }
        double resident = 0;
        mebibytesOf(std::to_string(child).c_str(), "VmRSS", resident);
        // The checks follow one another and the last that applies gives the reason: a case over
        // both its time and its memory is reported for its memory.
        if (started >= 0 && processorSeconds(child) - started > kCapSeconds) over = format("%.0f s", kCapSeconds);
        if (resident > kCapMebibytes) over = format("%.0f MiB resident", kCapMebibytes);
        if (!disk.empty() && mebibytesBelow(disk) > kCapDiskMebibytes)
            over = format("%.0f MiB on disk", kCapDiskMebibytes);
        if (!over.empty()) {
            kill(child, SIGKILL);
            break;
        }
    }
    close(ends[0]);
    int status = 0;
    // Also reaps a child that was killed just above, so that none stays behind as a zombie and its
    // files are closed before the folder is removed.
    waitpid(child, &status, 0);
    // A child killed for a cap has no good exit status either, so the status is looked at only
    // when no cap was passed.
    if (over.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        throw std::runtime_error("the case " + hostile.name + " failed");
    // The table decides what is reported. A figure that is printed but not listed, such as
    // gif5_frame_ms, is dropped. Figures that arrived before a kill are kept, and those that did
    // not come are infinite, which is over any limit.
    for (const auto& [key, limit, meaning] : hostile.figures) {
        const auto found = figures.find(key);
        if (found != figures.end()) {
            report.add({key, found->second, limit, meaning});
        } else {
            report.add({key, INFINITY, limit, meaning + ", ended over the cap of " + over});
        }
    }
    // Done here because a child that was killed had no chance to clean up after itself.
    if (!disk.empty()) std::filesystem::remove_all(disk);
    return over;
}

// Runs in the bench's own process, one measurement after another on one stage, with no parent to
// end it at a cap.
class HostileBench : test::Sandbox {
public:
    void questions(Report& report) {
        const auto parser = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, 1600);
        const Json question = narrowCell(800'000);
        double milliseconds = 0;
        int nodes = 0;
        const double mebibytes = peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            const auto section = parser->parse(question);
            // Read before the nodes are counted, so that the walk over the tree is not part of the
            // time. The section is still alive at that point, as the count needs it.
            milliseconds = watch.elapsed();
            nodes = test::nodeCount(*section);
        });
        report.note(
            format("800,000 digits in a narrow cell: %.1f ms, %.1f MiB, %d nodes", milliseconds, mebibytes, nodes));
        report.add({"cell_ms", milliseconds, 100, "800,000 digits in a table cell a digit wide"});
        report.add({"cell_mib", mebibytes, 50, "the resident peak that the same layout adds"});

        // A question shows its caption and its answer, each as long as the service likes.
        const Json content{{"caption", question}, {"answer", question}};
        const double questionMebibytes = peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            const auto whole = object::Question::create(parser, content, Json::array(), 1, 0);
            milliseconds = watch.elapsed();
        });
        report.note(format("a question whose caption and answer are both such tables: %.1f ms, %.1f MiB", milliseconds,
                           questionMebibytes));
        report.add({"question_ms", milliseconds, 100, "a question of two such tables"});
        report.add({"question_mib", questionMebibytes, 50, "the resident peak that it adds"});

        // The whole question as the board shows it once the explanation is revealed, and as the explanation page
        // shows it with the pupil's answer, which the service sends back as well.
        const Json record = hostileRecord(question);
        const QuestionView::Layout board{
            .size = {1700, 835}, .textWidth = 1600, .inset = {50, 10}, .tallestShort = 750, .shortHeight = 810};
        // Builds a node once and reports it under two keys made from `name`, so "view" gives
        // view_ms and view_mib. The result is held in a RefPtr until its nodes are counted, which
        // happens after the time is taken.
        const auto measureWhole = [&](const char* name, const char* what, const auto& build) {
            double wholeMilliseconds = 0;
            int wholeNodes = 0;
            const double wholeMebibytes = peakGrowth([&] {
                const Stopwatch watch(Kind::Thread);
                const RefPtr<Node> whole = build();
                wholeMilliseconds = watch.elapsed();
                wholeNodes = test::nodeCount(*whole);
            });
            report.note(format("%s: %.1f ms, %.1f MiB, %d nodes", what, wholeMilliseconds, wholeMebibytes, wholeNodes));
            report.add({format("%s_ms", name), wholeMilliseconds, 100, what});
            report.add({format("%s_mib", name), wholeMebibytes, 50, "the resident peak that it adds"});
        };
        measureWhole("view", "a question view with every part such a table, explained", [&] {
            const auto view = QuestionView::create(board, record);
            view->revealExplanation();
            return RefPtr<Node>(view);
        });
        measureWhole("page", "an explanation page of the same question and such an answer", [&] {
            return RefPtr<Node>(
                ExplanationPage::create(record, Json::array({"A", question}), 30, ExplanationPage::Outcome::MyAnswer));
        });
    }

    void styles(Report& report) {
        // 2147483647 is the largest signed 32-bit number. Hiding takes no time, so a Repeat that
        // played every round would have all of them due in a single frame.
        Magician repeating(
            Json{{"spin", Json{{"type", "Repeat"}, {"times", 2147483647}, {"value", {{"type", "Hide"}}}}}}, 1920, 1080);
        Node* target = put(Node::create()).in(stage());
        advance(1 / 60.f);  // the first frame warms the stage up
        target->runAction(repeating.getAction(Json("spin")));
        // Started after the action has been read and attached, so the figure is that of the frame
        // alone, as the limit of 16 ms for a frame requires.
        const Stopwatch frame(Kind::Thread);
        advance(1 / 60.f);
        const double frameMilliseconds = frame.elapsed();
        report.note(format("a Repeat of a Hide 2^31 - 1 times: %.1f ms in its frame", frameMilliseconds));
        report.add({"repeat_ms", frameMilliseconds, 16, "the frame of a Repeat of an instant part, 2^31 - 1 times"});

        Magician templates(doublingTemplates(22), 1920, 1080);
        int nodes = 0;
        double milliseconds = 0;
        const double mebibytes = peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            const auto root = templates.loadNode(Json("l0"));
            milliseconds = watch.elapsed();
            // The build may give no node, which counts as 0 nodes here instead of being followed.
            // The time goes into the note; only the memory has a limit.
            nodes = root ? test::nodeCount(*root) : 0;
        });
        report.note(format("a template twice at each of 22 levels: %d nodes, %.1f ms, %.1f MiB", nodes, milliseconds,
                           mebibytes));
        report.add({"template_mib", mebibytes, 50, "the resident peak of a template used twice at each of 22 levels"});
    }

private:
    void TestBody() override {}
};

}  // namespace

void measureHostile(Report& report) {
    // Both texts have about the same size, so dividing their times takes the speed of the machine
    // out: 12 ms for the object and 5 ms for the array give 2.4, under the limit of 3.
    const std::string object = numbered(true, 1 << 20);
    const std::string array = numbered(false, 1 << 20);
    const double objectTime = parseTime(object);
    const double arrayTime = parseTime(array);
    const double hundredThousand = parseTime(membersText(100'000));
    report.note(
        format("1 MB: object %.1f ms, array %.1f ms; 100,000 members %.1f ms", objectTime, arrayTime, hundredThousand));
    report.add({"json_members_ms", hundredThousand, 100, "an object of 100,000 members"});
    report.add({"json_object", objectTime / arrayTime, 3, "a 1 MB object over a 1 MB array"});

    HostileBench bench;
    bench.questions(report);
    bench.styles(report);

    for (const auto& hostile : hostileCases()) {
        // A case that passes a cap does not stop the others. It leaves a note and its infinite
        // figures, whereas a case that fails in another way throws out of runCase and ends the
        // bench.
        if (const std::string over = runCase(hostile, report); !over.empty())
            report.note(hostile.name + ": ended over the cap of " + over);
    }
}

// The child's side of runCase. The sandbox is set up once the name has been found, and exactly one
// case runs in it. An unknown name throws, so a misspelt one does not pass for a case without
// figures.
void runHostileCase(const std::string& name) {
    for (const auto& hostile : hostileCases()) {
        if (hostile.name != name) continue;
        CaseRun run;
        hostile.run(run);
        return;
    }
    throw std::runtime_error("there is no hostile case named " + name);
}

}  // namespace qm::bench
