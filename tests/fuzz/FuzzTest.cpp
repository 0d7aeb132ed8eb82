// Every parser of outside data, fed a few thousand spoilt copies of the project's own files. Each input must be
// handled, however badly formed, in bounded time and memory.

#include <sys/mount.h>
#include <sys/stat.h>
#include <webp/encode.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "base/Text.h"
#include "data/Client.h"
#include "data/cache/Cache.h"
#include "data/files/VFileUtils.h"
#include "demo/service/DemoService.h"
#include "engine/core/Budgets.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/render/MovieSprite.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"
#include "hosts/desktop/simulated/SpeechResult.h"
#include "products/phonics/read/SpeechScore.h"
#include "products/phonics/script/ScriptCustom.h"
#include "products/phonics/script/ScriptParser.h"
#include "products/reading/Book.h"
#include "question/Question.h"
#include "tests/fuzz/Formats.h"
#include "tests/fuzz/Mutator.h"
#include "tests/support/DiskOfItsOwn.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PlayerTest.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"
#include "ui/style/Magician.h"
#include "ui/text/VHtml.h"

namespace qm::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMutations = 3000;
// What one input may take in the optimised build.
constexpr double kMostSeconds = 1;
// What one frame of a running input may take: a few frames' worth, as the first frame of a screen may take.
constexpr double kMostFrameSeconds = 0.05;
// What one frame of a running script may take. A script runs in every frame while the pupil works, beside the drawing
// and the screen's own work, and a phone is several times slower than the machines that run this test: a script that
// takes all of one of the app's frames (60 a second) here makes the screen drop frames for as long as it runs.
constexpr double kMostScriptFrameSeconds = 1.0 / 60;
constexpr std::size_t kMostBytes = 200 * kMiB;
// A sanitizer makes the work several times slower; its allocator adds red zones around each block.
constexpr double kSanitizedSlowness = 10;
constexpr double kSanitizedBloat = 2;
// An input that has run this many times over its time is taken for a hang, and ends the program.
constexpr double kHangFactor = 5;
// How often a spoilt JSON text is made afresh until it parses.
constexpr int kTriesForJson = 20;
// After this many faulty inputs a target says no more.
constexpr int kMostReported = 5;
// One input in this many is amplified, unless a target says otherwise; of the rest, three in four keep their file's
// frame where a target has one.
constexpr std::size_t kAmplifiedOneIn = 16;
// An input amplified four times as far may cost at most eight times as much. Costs below the floors are not
// judged, as their growth is mostly noise; each is the least of a few tries.
constexpr double kGrowth = 8;
constexpr std::size_t kFurther = 4;
constexpr double kSecondsFloor = 0.03;
// A frame's growth is judged from the same floor as processor time: a frame that draws or frees some ten thousand
// nodes takes a few milliseconds alone and up to ten times that beside the other tests, as its memory outgrows the
// caches, and the frame limits above catch a frame that is too slow whatever its growth.
constexpr double kFrameFloor = kSecondsFloor;
constexpr std::size_t kBytesFloor = 32 * kMiB;
constexpr int kTriesForGrowth = 3;
// The amplified inputs whose growth is judged: the slowest, the largest in memory, and some chosen at random.
constexpr std::size_t kSlowestJudged = 3, kLargestJudged = 1, kRandomJudged = 2;

// A sanitized run feeds fewer inputs, so that it too takes about a minute.
constexpr int kSanitizedShare = 10;

int mutationsOf(int count) {
    return isSanitized() ? count / kSanitizedShare : count;
}

double slowness() {
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer watches every access, and slows building a scene of 100,000 nodes twice as much again.
    return 2 * kSanitizedSlowness;
#else
    return isSanitized() ? kSanitizedSlowness : 1;
#endif
}

double bloat() {
    return isSanitized() ? kSanitizedBloat : 1;
}

double mostSeconds() {
    return kMostSeconds * slowness();
}

std::size_t mostBytes() {
    return static_cast<std::size_t>(static_cast<double>(kMostBytes) * bloat());
}

// Processor time of the whole process, which hardly depends on what else the machine does.
double processSeconds() {
    timespec time;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// What one input cost: processor time, the most memory in use at once, what it left on disk, and the slowest frame
// of those that it ran.
struct Cost {
    double seconds = 0;
    std::size_t bytes = 0;
    std::size_t stored = 0;
    double frame = 0;

    bool tooMuch(double mostFrame) const {
        return seconds > mostSeconds() || bytes > mostBytes() || stored > mostBytes() || frame > mostFrame * slowness();
    }
    std::string text() const {
        return format("%.0f ms, %.1f MiB in memory, %.1f MiB on disk", seconds * 1000, bytes / double(kMiB),
                      stored / double(kMiB)) +
               (frame > 0 ? format(", %.1f ms in its slowest frame", frame * 1000) : std::string());
    }
};

// What the files and folders below a folder take on disk, in whole blocks: a folder or a small file takes a block,
// whatever it holds.
std::size_t storedBelow(const std::string& folder) {
    std::size_t bytes = 0;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        struct stat status;
        if (lstat(entry->path().c_str(), &status) != 0) continue;
        // A folder takes a block of a phone's disk, also where a disk in memory reports none for it.
        bytes +=
            std::max<std::size_t>(static_cast<std::size_t>(status.st_blocks) * 512, S_ISDIR(status.st_mode) ? 4096 : 0);
    }
    return bytes;
}

// How much more the further of two amplifications costs, with costs under the floor taken at the floor.
double growthOf(double nearer, double further, double floor) {
    return further / std::max(nearer, floor / kGrowth);
}

std::vector<std::string> filesBelow(const std::string& directory, const std::string& extension) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) paths.push_back(entry.path());
    }
    std::ranges::sort(paths);
    return paths;
}

std::vector<std::string> contentsOf(const std::vector<std::string>& paths) {
    std::vector<std::string> contents;
    for (const auto& path : paths) contents.push_back(files::read(path).value());
    return contents;
}

// Every value under `json` that `wanted` picks, as JSON text.
void collect(const Json& json, const std::function<bool(std::string_view name, const Json&)>& wanted,
             std::vector<std::string>& found, std::string_view name = {}) {
    if (wanted(name, json)) found.push_back(json.isString() ? json.asString() : json.dump());
    for (const auto& element : json.elements()) collect(element, wanted, found);
    for (const auto& [member, value] : json.members()) collect(value, wanted, found, member.view());
}

std::vector<std::string> collectFromDemo(const std::string& folder,
                                         const std::function<bool(std::string_view, const Json&)>& wanted) {
    std::vector<std::string> found;
    for (const auto& text : contentsOf(filesBelow(buildPaths::demoContent() + "/" + folder, ".json")))
        collect(Json::tryParse(text).value(), wanted, found);
    return found;
}

std::string littleEndian(std::uint32_t number, int size) {
    std::string bytes;
    for (int index = 0; index < size; ++index) bytes += static_cast<char>(number >> 8 * index);
    return bytes;
}

// Rows of blue, green and red from the bottom, each padded to four bytes.
std::string bmpOf(const Image& image) {
    std::string pixels;
    for (int y = image.getHeight() - 1; y >= 0; --y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const Color color = image.pixelAt(x, y);
            pixels += {static_cast<char>(color.b), static_cast<char>(color.g), static_cast<char>(color.r)};
        }
        pixels.resize((pixels.size() + 3) / 4 * 4);
    }
    return "BM" + littleEndian(54 + pixels.size(), 4) + littleEndian(0, 4) + littleEndian(54, 4) + littleEndian(40, 4) +
           littleEndian(image.getWidth(), 4) + littleEndian(image.getHeight(), 4) + littleEndian(1, 2) +
           littleEndian(24, 2) + std::string(24, '\0') + pixels;
}

// Where a faulty input is kept, with a line on how it was made and what it cost beside it.
std::string keep(const std::string& name, const std::string& input, const std::string& what) {
    const std::string kept = std::filesystem::absolute("fuzz-failures/" + name);
    files::writeAtomically(kept, input);
    files::writeAtomically(kept + ".txt", what + "\n");
    return kept;
}

// Stops the program when one input hangs, which no time limit checked after the input would catch. The input is
// kept first.
class Watchdog {
public:
    explicit Watchdog(double seconds) : seconds_(seconds), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void begin(std::string name, const std::string& input, std::string what) {
        const std::lock_guard lock(mutex_);
        name_ = std::move(name);
        input_ = &input;
        what_ = std::move(what);
        started_ = Clock::now();
        busy_ = true;
    }
    void end() {
        const std::lock_guard lock(mutex_);
        busy_ = false;
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::milliseconds(100));
            if (busy_ && std::chrono::duration<double>(Clock::now() - started_).count() > seconds_) {
                std::cerr << "Hangs: " << name_ << " (" << what_ << "); kept as "
                          << keep(name_, *input_, what_ + "; hangs") << "\n";
                std::abort();
            }
        }
    }

    const double seconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string name_, what_;
    const std::string* input_ = nullptr;
    Clock::time_point started_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// What a target feeds and how its inputs are made.
struct Target {
    std::string name;
    std::vector<std::string> seeds;
    // Whether the input got past the JSON or file that carries it to the part under test. `stored` is what the
    // input left on disk.
    std::function<bool(const std::string& input, std::size_t& stored)> feed;
    // Mutates until the JSON parses.
    bool inJson = false;
    // A spoiling of a seed, given by its index, that keeps the file's frame.
    std::function<std::string(Mutator&, std::size_t seed)> keepingFrame = nullptr;
    // An amplification of a seed; a piece of it repeated when there is none.
    std::function<Amplified(Mutator&, std::size_t seed)> amplify = nullptr;
    int mutations = kMutations;
    std::size_t amplifiedOneIn = kAmplifiedOneIn;
    // What one frame of an input may take, before a sanitizer's slowness.
    double mostFrameSeconds = kMostFrameSeconds;
    // What an input left on disk, counted and taken away after its cost is taken, as neither is its work.
    std::function<std::size_t()> leftBehind = nullptr;
};

// An amplified input as it was fed, to be judged for growth.
struct Fed {
    std::size_t index;
    std::string seed;
    Amplified amplified;
    Cost cost;
};

template <class Base>
class FuzzOn : public Base {
protected:
    // Feeds the seeds as they are, then mutations of them, then amplified inputs twice, at a quarter of their
    // length and in full. A faulty input is kept beside the program.
    void run(const Target& target) {
        ASSERT_FALSE(target.seeds.empty());
        Mutator mutator(std::hash<std::string>()(target.name));
        Watchdog watchdog(mostSeconds() * kHangFactor);
        int reported = 0, reached = 0;
        Cost worst;
        std::vector<Fed> amplified;
        const auto feed = [&](const std::string& name, const std::string& input, const std::string& what) {
            watchdog.begin(name, input, what);
            Cost cost;
            slowestFrame_ = 0;
            const double start = processSeconds();
            cost.bytes = peakMemoryOf([&] { reached += target.feed(input, cost.stored) ? 1 : 0; });
            cost.seconds = processSeconds() - start;
            cost.frame = slowestFrame_;
            watchdog.end();
            if (target.leftBehind) cost.stored = target.leftBehind();
            afterInput();
            return cost;
        };
        const auto report = [&](const std::string& name, const std::string& input, const std::string& what) {
            ++reported;
            ADD_FAILURE() << name << ": " << what << "; kept as " << keep(name, input, what);
        };

        int fed = 0;
        for (int index = 0; index < mutationsOf(target.mutations) && reported < kMostReported; ++index, ++fed) {
            const std::size_t seed = index < static_cast<int>(target.seeds.size()) ? static_cast<std::size_t>(index)
                                                                                   : mutator.below(target.seeds.size());
            std::string input, what = format("seed %zu", seed);
            std::optional<Amplified> grown;
            if (index < static_cast<int>(target.seeds.size())) {
                input = target.seeds[seed];
            } else if (mutator.below(target.amplifiedOneIn) == 0) {
                grown = target.amplify ? target.amplify(mutator, seed)
                                       : mutator.repeat(target.seeds[seed], target.seeds, target.inJson);
                input = grown->build(grown->times);
                what += format(", %s %zu times", grown->what, grown->times);
            } else if (target.keepingFrame && mutator.below(4)) {
                input = target.keepingFrame(mutator, seed);
                what += ", spoilt within its frame";
            } else {
                // Most spoilings of JSON break its syntax, and a part under test that is carried in JSON sees
                // only those that do not.
                for (int tries = 0; input.empty() || (target.inJson && tries < kTriesForJson && !Json::tryParse(input));
                     ++tries)
                    input = mutator.mutate(target.seeds[seed], target.seeds);
                what += ", spoilt";
            }
            const std::string name = target.name + "-" + std::to_string(index);
            const Cost cost = feed(name, input, what);
            worst = {std::max(worst.seconds, cost.seconds), std::max(worst.bytes, cost.bytes),
                     std::max(worst.stored, cost.stored), std::max(worst.frame, cost.frame)};
            if (cost.tooMuch(target.mostFrameSeconds)) {
                report(name, input, what + " took " + cost.text());
            } else if (grown && grown->times >= kFurther) {
                amplified.push_back(
                    {static_cast<std::size_t>(index), format("seed %zu", seed), std::move(*grown), cost});
            }
        }
        const int reachedByMutations = reached;

        // The slowest and the largest are judged, and a few at random.
        std::vector<Fed> judged;
        const auto take = [&](std::size_t count, const auto& larger) {
            std::ranges::sort(amplified, larger);
            for (std::size_t taken = 0; taken < count && !amplified.empty(); ++taken) {
                judged.push_back(std::move(amplified.front()));
                amplified.erase(amplified.begin());
            }
        };
        take(kSlowestJudged, [](const Fed& a, const Fed& b) { return a.cost.seconds > b.cost.seconds; });
        take(kLargestJudged, [](const Fed& a, const Fed& b) { return a.cost.bytes > b.cost.bytes; });
        for (std::size_t taken = 0; taken < kRandomJudged && !amplified.empty(); ++taken) {
            const auto chosen = amplified.begin() + static_cast<std::ptrdiff_t>(mutator.below(amplified.size()));
            judged.push_back(std::move(*chosen));
            amplified.erase(chosen);
        }
        // A sanitizer's allocator copies every block that grows and holds freed ones back, so growth says something
        // only of the optimised build.
        if (isSanitized()) judged.clear();
        double mostGrowth = 0;
        for (const Fed& one : judged) {
            if (reported >= kMostReported) break;
            const std::size_t further = one.amplified.times, nearer = further / kFurther;
            const auto least = [&](std::size_t times, const std::string& name) {
                const std::string input = one.amplified.build(times);
                const std::string what = format("%s, %s %zu times", one.seed, one.amplified.what, times);
                Cost best{INFINITY, SIZE_MAX, SIZE_MAX, INFINITY};
                for (int tries = 0; tries < kTriesForGrowth; ++tries) {
                    const Cost cost = feed(name, input, what);
                    best = {std::min(best.seconds, cost.seconds), std::min(best.bytes, cost.bytes),
                            std::min(best.stored, cost.stored), std::min(best.frame, cost.frame)};
                }
                return std::pair{input, best};
            };
            const std::string name = format("%s-%zu-growth", target.name, one.index);
            const auto [nearInput, nearCost] = least(nearer, name + "-near");
            const auto [farInput, farCost] = least(further, name);
            const double seconds = growthOf(nearCost.seconds, farCost.seconds, kSecondsFloor * slowness());
            const double bytes = growthOf(static_cast<double>(nearCost.bytes), static_cast<double>(farCost.bytes),
                                          static_cast<double>(kBytesFloor) * bloat());
            const double stored = growthOf(static_cast<double>(nearCost.stored), static_cast<double>(farCost.stored),
                                           static_cast<double>(kBytesFloor));
            const double frame = growthOf(nearCost.frame, farCost.frame, kFrameFloor * slowness());
            mostGrowth = std::max({mostGrowth, seconds, bytes, stored, frame});
            if (std::max({seconds, bytes, stored, frame}) > kGrowth)
                report(name, farInput,
                       format("%s, %s %zu times took %s, but %zu times took %s", one.seed, one.amplified.what, further,
                              farCost.text(), nearer, nearCost.text()));
        }
        std::cout << target.name << ": " << reachedByMutations << " of " << fed
                  << " inputs reached the parser; the worst took " << worst.text() << "; " << judged.size()
                  << " amplified inputs grew at most " << mostGrowth << " times for four times as far\n";
    }

    // Steps the stage by a frame of `seconds`, and notes the slowest of an input's frames.
    void frame(float seconds) {
        const double start = processSeconds();
        Stage::getInstance()->step(seconds);
        slowestFrame_ = std::max(slowestFrame_, processSeconds() - start);
    }

    // What is left over from an input, cleared after it has been measured.
    virtual void afterInput() {}

private:
    double slowestFrame_ = 0;
};

class Fuzz : public FuzzOn<ScreenTest> {
protected:
    // Builds into a node of its own on the stage, shows a frame of it and takes it away.
    void show(const std::function<void(Node*)>& build) {
        auto* holder = put(Node::create()).in(stage());
        build(holder);
        pupil.step();
        holder->removeFromParent();
        pupil.step();
    }

    void afterInput() override { missingResources.clear(); }
};

TEST_F(Fuzz, Json) {
    auto seeds = contentsOf(filesBelow(buildPaths::demoContent(), ".json"));
    for (const auto& style : contentsOf(filesBelow(buildPaths::source() + "/resources/styles", ".json")))
        seeds.push_back(style);
    run({"json", seeds, [](const std::string& input, std::size_t&) {
             const auto json = Json::tryParse(input);
             if (json) json->dump();
             return true;
         }});
}

TEST_F(Fuzz, Questions) {
    loadStartUpSheets();
    const auto seeds = collectFromDemo(
        "questions", [](std::string_view, const Json& json) { return json.isObject() && json["content"].isObject(); });
    const auto parser = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, Color{255, 255, 255}, 1600);
    run({"question", seeds,
         [&](const std::string& input, std::size_t&) {
             const auto record = Json::tryParse(input);
             if (!record) return false;
             show([&](Node* holder) {
                 if (auto question = object::Question::create(parser.get(), *record)) holder->addChild(question);
             });
             return true;
         },
         true});
}

TEST_F(Fuzz, RichText) {
    std::vector<std::string> seeds = collectFromDemo("", [](std::string_view, const Json& json) {
        return json.isString() && json.view().find('<') != std::string_view::npos;
    });
    seeds.push_back(
        "<div width='700' textAlign='center' fontSize='40'>中<p textAlign='right' color='#ff0000'>右<br/></p>"
        "<font size='30'>a\nb</font><img src='a.png' width='20' height='20'/></div>");
    run({"vhtml", seeds, [&](const std::string& input, std::size_t&) {
             show([&](Node* holder) {
                 if (auto html = VHtml::create(input, 800)) holder->addChild(html);
             });
             return true;
         }});
}

// Every entry of a style, built as a screen builds it.
void buildStyle(const Json& file, Node* holder) {
    const auto style = makeRef<Magician>(file["data"], 1920, 1080);
    for (const auto& [name, value] : file["data"].members()) {
        const Json spec(name.view());
        value.isArray() ? style->loadChildren(holder, spec) : (void)style->loadChild(holder, spec);
    }
}

// Amplified by a template's placeholders with its parameters, by nodes or members copied, by a chain of templates
// with placeholders as many, or by a piece repeated.
Amplified amplifyStyle(const std::string& style, const std::vector<std::string>& seeds, Mutator& mutator) {
    switch (mutator.below(5)) {
        case 0:
        case 1: return amplifyPlaceholders(style, mutator);
        case 2: return amplifyJson(style, mutator, {{"children"}});
        case 3: return amplifyTemplateChain(style, mutator);
        default: return mutator.repeat(style, seeds, true);
    }
}

TEST_F(Fuzz, StyleFiles) {
    loadStartUpSheets();
    const auto seeds = contentsOf(filesBelow(buildPaths::source() + "/resources/styles", ".json"));
    run({"style", seeds,
         [&](const std::string& input, std::size_t&) {
             const auto file = Json::tryParse(input);
             if (!file) return false;
             show([&](Node* holder) { buildStyle(*file, holder); });
             return true;
         },
         true, nullptr, [&](Mutator& mutator, std::size_t seed) { return amplifyStyle(seeds[seed], seeds, mutator); }});
}

// A screen built from a style and then emptied, as a screen is when it is covered or rebuilt.
TEST_F(Fuzz, Scenes) {
    loadStartUpSheets();
    const auto seeds = contentsOf(filesBelow(buildPaths::source() + "/resources/styles", ".json"));
    run({"scene", seeds,
         [&](const std::string& input, std::size_t&) {
             const auto file = Json::tryParse(input);
             if (!file) return false;
             auto* holder = put(Node::create()).in(stage());
             buildStyle(*file, holder);
             frame(1 / 60.f);
             holder->removeAllChildren();
             frame(1 / 60.f);
             holder->removeFromParent();
             return true;
         },
         true, nullptr,
         [&](Mutator& mutator, std::size_t seed) { return amplifyJson(seeds[seed], mutator, {{"children"}}); },
         kMutations / 3, kAmplifiedOneIn / 4});
}

TEST_F(Fuzz, PhonicsScripts) {
    loadStartUpSheets();
    auto seeds = collectFromDemo("phonics", [](std::string_view name, const Json&) { return name == "script_main"; });
    // A prompt of two parts said again and again, so that what a repeat restarts may grow.
    seeds.push_back(R"({"type":"company","main":{"type":"section","section_name":"one"},"partner":{"type":"repeat",)"
                    R"("interval":12,"repeater":{"type":"sequence","value":[{"type":"play_track","track_name":"find"},)"
                    R"({"type":"delay","duration":1}]}}})");
    // Prompts and pauses that run side by side, started again in every frame for as long as the lesson shows.
    seeds.push_back(R"({"type":"repeat","interval":0,"repeater":{"type":"spawn","value":[)"
                    R"({"type":"delay","duration":1},{"type":"play_track","track_name":"find"}]}})");
    // A script runs for many frames, and each must stay short.
    constexpr int kFrames = 20;
    run({"phonics", seeds,
         [&](const std::string& input, std::size_t&) {
             const auto json = Json::tryParse(input);
             if (!json) return false;
             // The steps' own types stand in as nodes that wait to be ended, as a step's do until the pupil acts.
             const auto parser = ScriptParser::create();
             for (const char* type : {"play_track", "letter_strokes", "read_word", "start_read", "section"})
                 parser->regType(type, [](const Json& node) { return ScriptCustom::create({}, node); });
             if (const auto script = parser->parseScript(*json)) {
                 script->start();
                 for (int index = 0; index < kFrames; ++index) frame(1 / 60.f);
                 script->end();
             }
             // What the script leaves to the scheduler goes in a frame of its own, and not in the next input's.
             Stage::getInstance()->step(1 / 60.f);
             return true;
         },
         true, nullptr,
         [&](Mutator& mutator, std::size_t seed) {
             // Half the time every repeat restarts in every frame.
             std::string script = seeds[seed];
             if (mutator.below(2)) {
                 for (auto at = script.find("\"interval\":"); at != std::string::npos;
                      at = script.find("\"interval\":", at + 1)) {
                     const auto end = script.find_first_of(",}", at);
                     script.replace(at, end - at, "\"interval\":0");
                 }
             }
             return mutator.below(4) ? amplifyJson(script, mutator, {{"value"}}) : mutator.repeat(script, seeds, true);
         },
         kMutations, kAmplifiedOneIn, kMostScriptFrameSeconds});
}

// Replies of the service as the signed-in pupil's Player applies them: those that the demo service gives as the
// pupil opens a chapter, and a few that change what is cached (a list's element renamed, a list's member merged, an
// entry of a type of its own).
class FuzzReplies : public FuzzOn<PlayerTest> {
protected:
    FuzzReplies() {
        std::mutex mutex;
        service.rewriteReplies([&](const demo::Request&, Json& reply) {
            const std::lock_guard lock(mutex);
            if (std::string text = reply.dump(); text.size() < 4000) seeds.push_back(std::move(text));
        });
        loadChapter();
        service.rewriteReplies({});
        // The four shortest, which leave more room to grow, in an order that does not hang on which reply the
        // service sent first.
        std::ranges::sort(seeds, [](const std::string& a, const std::string& b) {
            return std::pair(a.size(), std::string_view(a)) < std::pair(b.size(), std::string_view(b));
        });
        seeds.resize(std::min<std::size_t>(seeds.size(), 4));
        const Json ids{{"grade_id", 1}, {"course_id", 2}, {"category_id", 4}};
        const auto item = [&](const char* type, Json data, const Json& extras = Json::object()) {
            Json made = ids;
            made.at("type") = type;
            made.at("data") = std::move(data);
            for (const auto& [name, value] : extras.members()) made.SetMember(name.view(), value);
            return made;
        };
        // One reply for each: the mistakes of a course, the stages of a chapter, an entry of its own.
        for (const Json& items : {
                 Json::array({item("m_categories", Json::array({Json{{"id", 4}, {"name", "分数"}, {"mistakes", 9}}})),
                              item("m_category", Json{{"mistakes", 2}, {"name", "分数"}})}),
                 Json::array({item("stages", Json::array({Json{{"id", 5}}, Json{{"id", 6}}})),
                              item("stage", Json{{"id", 7}, {"name", "新"}}, Json{{"stage_id", 6}}),
                              item("stage", Json{{"id", 6}, {"name", "旧"}}, Json{{"stage_id", 7}})}),
                 Json::array({item("note", Json{{"text", "今天"}}, Json{{"key", "note-1"}})}),
             })
            seeds.push_back(Json{{"errcode", 0}, {"data", {{"items", items}}}}.dump());
        folder = FileUtils::getInstance()->writablePath() + "ncache/";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) kept.insert(entry.path());
        baseline = storedBelow(folder);
    }

    // What an input stored beyond what the pupil had, which is then taken away again.
    std::size_t storedByInput() const {
        const std::size_t now = storedBelow(folder);
        return now > baseline ? now - baseline : 0;
    }

    void afterInput() override {
        std::vector<std::filesystem::path> added;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && !kept.contains(entry.path())) added.push_back(entry.path());
        auto* group = Cache::getInstance()->createGroup(Cache::userGroupName(demo::kDemoUserId));
        for (const auto& path : added) {
            const std::string name = path.filename().string();
            constexpr std::string_view kSuffix = ".cache";
            if (name.ends_with(kSuffix) && path.parent_path().filename() == Cache::userGroupName(demo::kDemoUserId))
                group->remove(name.substr(0, name.size() - kSuffix.size()));
            std::filesystem::remove(path);
        }
        // A reply may end the login.
        if (Client::currentUserId() != demo::kDemoUserId) logIn();
    }

    std::vector<std::string> seeds;
    std::string folder;
    std::set<std::filesystem::path> kept;
    std::size_t baseline = 0;
};

// A reply whose list of stages and whose stage items grow together, each item giving one of the list's elements a
// new id, as a service that renumbers a chapter sends it; otherwise the items as the reply has them.
Amplified amplifyRenames(const std::string& text, Mutator& mutator) {
    const Json reply = Json::tryParse(text).value_or(Json());
    const auto& items = reply["data"]["items"].elements();
    const auto of = [&](std::string_view type) {
        const auto found = std::ranges::find_if(items, [&](const Json& item) { return item["type"].view() == type; });
        return found == items.end() ? Json() : *found;
    };
    Json list = of("stages"), rename = of("stage");
    if (!list.isObject() || !rename.isObject()) return amplifyJson(text, mutator, {{"items"}});
    constexpr int kFirstId = 1000;
    const std::size_t most = kMostInputBytes / (rename.dump().size() + 16);
    return {"a list of stages and as many stage items, each giving one a new id",
            [=](std::size_t times) mutable {
                std::string elements, renames;
                for (std::size_t index = 0; index < times; ++index) {
                    const auto id = static_cast<std::int64_t>(kFirstId + index);
                    elements += (index ? "," : "") + Json{{"id", id}}.dump();
                    rename.at("stage_id") = id;
                    rename.at("data").at("id") = id + static_cast<std::int64_t>(times);
                    renames += "," + rename.dump();
                }
                list.at("data") = Json("\x01");
                std::string head = list.dump();
                head.replace(head.find(R"("\u0001")"), 8, "[" + elements + "]");
                return R"({"errcode":0,"data":{"items":[)" + head + renames + "]}}";
            },
            mutator.timesBetween(kFewestRepeats, most), most};
}

// Two parts of a reply that grow together, so that applying it costs their product unless it counts it: a list of
// mistake categories of one id and the members merged into each, or a list named again and again by a patch with data
// of as many members.
Amplified amplifyProducts(Mutator& mutator) {
    const bool merge = mutator.below(2) == 0;
    constexpr std::size_t kMost = 16'000;
    return {
        merge ? "a list of mistake categories of one id, and as many members merged into each"
              : "a list named as often by a category's state of as many members",
        [=](std::size_t times) {
            Json elements = Json::array(), members = Json::object(), names = Json::array();
            for (std::size_t index = 0; index < times; ++index) {
                elements.PushBack({{"id", 4}});
                members.at(format("m%zu", index)) = static_cast<std::int64_t>(index);
                names.PushBack("amplified");
            }
            const Json items =
                merge ? Json::array(
                            {Json{{"type", "m_categories"}, {"grade_id", 1}, {"course_id", 2}, {"data", elements}},
                             Json{{"type", "m_category"},
                                  {"grade_id", 1},
                                  {"course_id", 2},
                                  {"category_id", 4},
                                  {"data", members}}})
                      : Json::array(
                            {Json{{"type", "any"}, {"key", "amplified"}, {"data", Json::array({{{"id", 4}}})}},
                             Json{{"type", "category_me"}, {"category_id", 4}, {"udkeys", names}, {"data", members}}});
            return Json{{"errcode", 0}, {"data", {{"items", items}}}}.dump();
        },
        mutator.timesBetween(kFewestRepeats, kMost), kMost};
}

TEST_F(FuzzReplies, Replies) {
    run({"reply", seeds,
         [&](const std::string& input, std::size_t& stored) {
             const auto reply = Json::tryParse(input);
             if (!reply) return false;
             Player::me()->dealServerData(*reply);
             stored = storedByInput();
             return true;
         },
         true, nullptr,
         [&](Mutator& mutator, std::size_t seed) {
             // Of the replies that change what is cached: items each of a type of its own, an item's data with many
             // members, stages renumbered, or two parts whose product applying would cost.
             using enum JsonGrowth::Copies;
             if (seeds[seed].find(R"("items")") != std::string::npos) {
                 switch (mutator.below(5)) {
                     case 0: return amplifyJson(seeds[seed], mutator, {{"items"}, Elements, "type"});
                     case 1: return amplifyJson(seeds[seed], mutator, {{"data"}, Members});
                     case 2: return amplifyRenames(seeds[seed], mutator);
                     case 3: return amplifyProducts(mutator);
                     default: break;
                 }
             }
             return mutator.below(4) ? amplifyJson(seeds[seed], mutator, {{"items", "data"}})
                                     : mutator.repeat(seeds[seed], seeds, true);
         },
         kMutations / 6, kAmplifiedOneIn / 4});
}

TEST_F(Fuzz, Book) {
    const auto seeds = contentsOf({buildPaths::demoContent() + "/reading/book.json"});
    run({"book", seeds,
         [](const std::string& input, std::size_t&) {
             const auto json = Json::tryParse(input);
             if (!json) return false;
             const Book book(*json);
             for (int page = -1; page <= book.pageCount(); ++page) {
                 book.numbering(Book::screenOf(page));
                 book.rowOfPage(page);
                 book.getFirstTrack(page);
             }
             for (const auto& page : book.pages()) {
                 for (const auto& area : page.areas) {
                     book.endWithinRun(area);
                     book.areaAfter(area.id);
                 }
             }
             return true;
         },
         true});
}

TEST_F(Fuzz, SpeechResults) {
    const std::vector<std::string> seeds{speechResultXml(kFullSpeechScore), speechResultXml(1.25),
                                         "<xml_result><read_sentence><rec_paper><read_chapter total_score=\"3\" "
                                         "except_info=\"28676\" content=\"apple\"/></rec_paper></read_sentence>"
                                         "</xml_result>"};
    run({"speech", seeds, [](const std::string& input, std::size_t&) { return parseResult(input).has_value(); }, false,
         [&](Mutator& mutator, std::size_t seed) { return mutateXml(seeds[seed], mutator, seeds); },
         [&](Mutator& mutator, std::size_t seed) {
             return mutator.below(2) ? amplifyXml(seeds[seed], mutator) : mutator.repeat(seeds[seed], seeds, false);
         }});
}

// Small archives of demo content: the real packs, at several hundred KB, would take most of the minute. Fewer of them
// than of other inputs, as most are unpacked to the disk.
TEST_F(Fuzz, Zips) {
    const auto read = [](const char* name) { return files::read(buildPaths::demoContent() + "/" + name).value(); };
    const std::vector<ZipParts> archives{
        {{"a/", "", false}, {"a/book.json", read("reading/shelf.json"), false}, {"c.txt", "content", false}},
        {{"words.txt", std::string(5000, 'w')}, {"d/settings.json", read("settings.json")}},
        {{"help.json", read("navigation/exit_remind.json")}, {"b/", ""}}};
    std::vector<std::string> seeds, contents;
    for (const auto& parts : archives) {
        seeds.push_back(packZip(parts));
        for (const auto& part : parts) contents.push_back(part.bytes);
    }
    const std::string archive = dataPath("fuzz.zip"), destination = dataPath("unpacked/");
    // A disk of its own, seen by this thread alone, with room for 64 MiB in 4,096 files and folders besides the
    // reserve that unpacking leaves: an archive may take all that a disk has, which would take seconds, and here the
    // room is what refuses the largest.
    files::makeDirectories(destination);
    if (!mountDiskOfItsOwn(destination, (64 << 20) + budget::kArchiveReserveBytes,
                           4096 + budget::kArchiveReserveNodes)) {
        GTEST_SKIP() << "cannot mount a disk of its own here";
    }
    run({"zip", seeds,
         [&](const std::string& input, std::size_t&) {
             std::ofstream(archive, std::ios::binary) << input;
             // As the app unpacks into its group's folder, which is there by then.
             files::makeDirectories(destination);
             return VFileUtils::unzip(archive, destination);
         },
         false,
         [&](Mutator& mutator, std::size_t seed) { return packZip(mutateZip(archives[seed], mutator, contents)); },
         [&](Mutator& mutator, std::size_t seed) { return amplifyZip(archives[seed], mutator); }, kMutations * 2 / 3,
         kAmplifiedOneIn, kMostFrameSeconds,
         [&] {
             const std::size_t stored = storedBelow(destination);
             for (const auto& entry : std::filesystem::directory_iterator(destination))
                 std::filesystem::remove_all(entry);
             return stored;
         }});
    umount2(destination.c_str(), MNT_DETACH);
}

// The project's small pictures, and those made into each format that it has no picture of.
std::vector<std::string> pictureSeeds() {
    std::vector<std::string> seeds;
    for (const char* name : {"pupil_9015.png", "pupil_9007.png"})
        seeds.push_back(files::read(buildPaths::demoFiles() + "/community/" + name).value());
    return seeds;
}

Image imageOf(const std::string& bytes) {
    Image picture;
    EXPECT_TRUE(picture.initWithData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    return picture;
}

std::string webpOf(const Image& image, bool lossless, int method) {
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = lossless;
    config.method = method;
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    WebPPictureImportRGBA(&picture, image.row(0), image.getWidth() * 4);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    WebPEncode(&config, &picture);
    std::string bytes(reinterpret_cast<const char*>(writer.mem), writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return bytes;
}

TEST_F(Fuzz, Pictures) {
    std::vector<std::string> seeds = pictureSeeds();
    // The project's photographs are large, and it has no WebP or BMP of its own, so one of its small pictures is
    // made into each of those, and so is a plain one, as backgrounds and masks are.
    const Image picture = imageOf(seeds.front());
    ASSERT_TRUE(picture.saveToFile(dataPath("picture.jpg")));
    seeds.push_back(files::read(dataPath("picture.jpg")).value());
    // WebP's fastest lossless setting, as a phone may write it, is tried as well.
    Image plain(picture.getWidth(), picture.getHeight());
    for (int y = 0; y < plain.getHeight(); ++y) std::fill_n(plain.row(y), plain.getWidth() * 4, 0xFF);
    for (const Image* image : {&picture, const_cast<const Image*>(&plain)}) {
        for (const auto& [lossless, method] : {std::pair{false, 4}, {true, 4}, {true, 0}})
            seeds.push_back(webpOf(*image, lossless, method));
    }
    seeds.push_back(bmpOf(picture));
    run({"picture", seeds,
         [](const std::string& input, std::size_t&) {
             return Image().initWithData({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
         },
         false, nullptr,
         [&](Mutator& mutator, std::size_t seed) {
             return mutator.below(3) ? amplifyPicture(seeds[seed], mutator) : mutator.repeat(seeds[seed], seeds, false);
         }});
}

// Movies played as the app plays them, each step as long as the one before took, up to the longest step. Fewer of
// them than of other inputs, as writing and reading a large GIF takes a while, and more of those amplified.
TEST_F(Fuzz, Movies) {
    std::vector<std::string> seeds;
    for (const auto& picture : pictureSeeds()) seeds.push_back(gifOf(imageOf(picture)));
    writeGif(dataPath("patches.gif"), 6, 4,
             {{0, 0, 6, 4, kRed}, {1, 1, 2, 2, kGreen, 3}, {3, 0, 3, 3, kBlue, 2}, {0, 2, 6, 2, kGreen}});
    seeds.push_back(files::read(dataPath("patches.gif")).value());
    constexpr int kSteps = 6;
    constexpr double kFrame = 1.0 / 60, kLongestStep = 0.25;
    const std::string movie = dataPath("fuzz.gif");
    run({"gif", seeds,
         [&](const std::string& input, std::size_t&) {
             files::writeAtomically(movie, input);
             auto sprite = MovieSprite::create(movie);
             if (!sprite) return false;
             stage()->addChild(sprite);
             double step = kFrame;
             for (int index = 0; index < kSteps; ++index) {
                 const double start = processSeconds();
                 Stage::getInstance()->step(static_cast<float>(step));
                 step = std::clamp(processSeconds() - start, kFrame, kLongestStep);
             }
             sprite->removeFromParent();
             pupil.step();
             return true;
         },
         false, [&](Mutator& mutator, std::size_t seed) { return mutateGif(seeds[seed], mutator); },
         [&](Mutator& mutator, std::size_t seed) {
             return mutator.below(4) ? amplifyGif(seeds[seed], mutator) : mutator.repeat(seeds[seed], seeds, false);
         },
         kMutations / 3, kAmplifiedOneIn / 2});
}

}  // namespace
}  // namespace qm::test
