// Every parser of outside data, fed a few thousand spoilt copies of the project's own files. Each input must be
// handled, however badly formed, in bounded time and memory.

#include <webp/encode.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "data/files/VFileUtils.h"
#include "demo/service/Zip.h"
#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/scene/Put.h"
#include "hosts/desktop/BuildPaths.h"
#include "hosts/desktop/simulated/SpeechResult.h"
#include "products/phonics/read/SpeechScore.h"
#include "products/phonics/script/ScriptParser.h"
#include "products/reading/Book.h"
#include "question/Question.h"
#include "tests/fuzz/Mutator.h"
#include "tests/support/DeflatedZip.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ScreenTest.h"
#include "ui/style/Magician.h"
#include "ui/text/VHtml.h"

namespace qm::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMutations = 3000;
// What one input may take in the optimised build.
constexpr double kMostSeconds = 1;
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

double mostSeconds() {
    return kMostSeconds * (isSanitized() ? kSanitizedSlowness : 1);
}

std::size_t mostBytes() {
    return static_cast<std::size_t>(static_cast<double>(kMostBytes) * (isSanitized() ? kSanitizedBloat : 1));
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

// Stops the program when one input hangs, which no time limit checked after the input would catch.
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

    void begin(std::string what) {
        const std::lock_guard lock(mutex_);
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
                std::cerr << "Hangs: " << what_ << "\n";
                std::abort();
            }
        }
    }

    const double seconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string what_;
    Clock::time_point started_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

class Fuzz : public ScreenTest {
protected:
    // Feeds the seeds as they are, then mutations of them. `feed` tells whether the input got past the JSON or
    // file that carries it to the part under test; `inJson` mutates until the JSON parses. A faulty input is kept
    // beside the program.
    void run(const std::string& target, const std::vector<std::string>& seeds,
             const std::function<bool(const std::string&)>& feed, bool inJson = false) {
        ASSERT_FALSE(seeds.empty());
        Mutator mutator(std::hash<std::string>()(target));
        Watchdog watchdog(mostSeconds() * kHangFactor);
        int reported = 0, reached = 0;
        double slowest = 0;
        std::size_t largest = 0;
        for (int index = 0; index < kMutations && reported < kMostReported; ++index) {
            std::string input = index < static_cast<int>(seeds.size()) ? seeds[index] : std::string();
            // Most spoilings of JSON break its syntax, and a part under test that is carried in JSON sees only
            // those that do not.
            for (int tries = 0; input.empty() || (inJson && tries < kTriesForJson && !Json::tryParse(input)); ++tries)
                input = mutator.mutate(seeds[mutator.below(seeds.size())], seeds);
            const std::string name = target + "-" + std::to_string(index);
            watchdog.begin(name);
            const auto start = Clock::now();
            const std::size_t bytes = peakMemoryOf([&] { reached += feed(input) ? 1 : 0; });
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            watchdog.end();
            missingResources.clear();
            slowest = std::max(slowest, seconds);
            largest = std::max(largest, bytes);
            if (seconds <= mostSeconds() && bytes <= mostBytes()) continue;
            ++reported;
            const std::string kept = std::filesystem::absolute("fuzz-failures/" + name);
            files::writeAtomically(kept, input);
            ADD_FAILURE() << name << " took " << seconds << " s and " << bytes / double(kMiB) << " MiB; kept as "
                          << kept;
        }
        std::cout << target << ": " << reached << " inputs reached the parser; slowest input " << slowest * 1000
                  << " ms, most memory " << largest / double(kMiB) << " MiB\n";
    }

    // Builds into a node of its own on the stage, shows a frame of it and takes it away.
    void show(const std::function<void(Node*)>& build) {
        auto* holder = put(Node::create()).in(stage());
        build(holder);
        pupil.step();
        holder->removeFromParent();
        pupil.step();
    }
};

TEST_F(Fuzz, Json) {
    auto seeds = contentsOf(filesBelow(buildPaths::demoContent(), ".json"));
    for (const auto& style : contentsOf(filesBelow(buildPaths::source() + "/resources/styles", ".json")))
        seeds.push_back(style);
    run("json", seeds, [](const std::string& input) {
        const auto json = Json::tryParse(input);
        if (json) json->dump();
        return true;
    });
}

TEST_F(Fuzz, Questions) {
    loadStartUpSheets();
    const auto seeds = collectFromDemo(
        "questions", [](std::string_view, const Json& json) { return json.isObject() && json["content"].isObject(); });
    const auto parser = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, Color{255, 255, 255}, 1600);
    run(
        "question", seeds,
        [&](const std::string& input) {
            const auto record = Json::tryParse(input);
            if (!record) return false;
            show([&](Node* holder) {
                if (auto question = object::Question::create(parser.get(), *record)) holder->addChild(question);
            });
            return true;
        },
        true);
}

TEST_F(Fuzz, RichText) {
    std::vector<std::string> seeds = collectFromDemo("", [](std::string_view, const Json& json) {
        return json.isString() && json.view().find('<') != std::string_view::npos;
    });
    seeds.push_back(
        "<div textAlign='center' fontSize='40'>中<p textAlign='right' color='#ff0000'>右<br/></p>"
        "<font size='30'>a</font><img src='a.png' width='20' height='20'/></div>");
    run("vhtml", seeds, [&](const std::string& input) {
        show([&](Node* holder) {
            if (auto html = VHtml::create(input, 800)) holder->addChild(html);
        });
        return true;
    });
}

TEST_F(Fuzz, StyleFiles) {
    loadStartUpSheets();
    const auto seeds = contentsOf(filesBelow(buildPaths::source() + "/resources/styles", ".json"));
    run(
        "style", seeds,
        [&](const std::string& input) {
            const auto file = Json::tryParse(input);
            if (!file) return false;
            const auto style = makeRef<Magician>((*file)["data"], 1920, 1080);
            show([&](Node* holder) {
                for (const auto& [name, value] : (*file)["data"].members()) {
                    const Json spec(name.view());
                    value.isArray() ? style->loadChildren(holder, spec) : (void)style->loadChild(holder, spec);
                }
            });
            return true;
        },
        true);
}

TEST_F(Fuzz, PhonicsScripts) {
    loadStartUpSheets();
    const auto seeds =
        collectFromDemo("phonics", [](std::string_view name, const Json&) { return name == "script_main"; });
    run(
        "phonics", seeds,
        [&](const std::string& input) {
            const auto json = Json::tryParse(input);
            if (!json) return false;
            const auto parser = ScriptParser::create();
            if (const auto script = parser->parseScript(*json)) {
                script->start();
                pupil.step(3);
            }
            return true;
        },
        true);
}

TEST_F(Fuzz, Book) {
    const auto seeds = contentsOf({buildPaths::demoContent() + "/reading/book.json"});
    run(
        "book", seeds,
        [](const std::string& input) {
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
        true);
}

TEST_F(Fuzz, SpeechResults) {
    const std::vector<std::string> seeds{speechResultXml(kFullSpeechScore), speechResultXml(1.25),
                                         "<xml_result><read_sentence><rec_paper><read_chapter total_score=\"3\" "
                                         "except_info=\"28676\" content=\"apple\"/></rec_paper></read_sentence>"
                                         "</xml_result>"};
    run("speech", seeds, [](const std::string& input) { return parseResult(input).has_value(); });
}

// Small archives of demo content: the real packs, at several hundred KB, would take most of the minute.
TEST_F(Fuzz, Zips) {
    const auto read = [](const char* name) { return files::read(buildPaths::demoContent() + "/" + name).value(); };
    const std::vector<std::string> seeds{
        demo::makeZip({{"a/", ""}, {"a/book.json", read("reading/shelf.json")}, {"c.txt", "content"}}),
        deflatedZip({{"words.txt", std::string(5000, 'w')}, {"d/settings.json", read("settings.json")}}),
        deflatedZip({{"help.json", read("navigation/exit_remind.json")}, {"b/", ""}})};
    const std::string archive = dataPath("fuzz.zip"), destination = dataPath("unpacked/");
    run("zip", seeds, [&](const std::string& input) {
        std::ofstream(archive, std::ios::binary) << input;
        const bool unpacked = VFileUtils::unzip(archive, destination);
        std::filesystem::remove_all(destination);
        return unpacked;
    });
}

TEST_F(Fuzz, Pictures) {
    std::vector<std::string> seeds;
    for (const char* name : {"pupil_9015.png", "pupil_9007.png"})
        seeds.push_back(files::read(buildPaths::demoFiles() + "/community/" + name).value());
    // The project's photographs are large, and it has no WebP or BMP of its own, so one of its small pictures is
    // made into each of those.
    Image picture;
    ASSERT_TRUE(
        picture.initWithData({reinterpret_cast<const std::uint8_t*>(seeds.front().data()), seeds.front().size()}));
    ASSERT_TRUE(picture.saveToFile(dataPath("picture.jpg")));
    seeds.push_back(files::read(dataPath("picture.jpg")).value());
    for (const bool lossless : {true, false}) {
        std::uint8_t* output = nullptr;
        const int width = picture.getWidth(), height = picture.getHeight();
        const std::size_t size = lossless ? WebPEncodeLosslessRGBA(picture.row(0), width, height, width * 4, &output)
                                          : WebPEncodeRGBA(picture.row(0), width, height, width * 4, 80, &output);
        seeds.emplace_back(reinterpret_cast<const char*>(output), size);
        WebPFree(output);
    }
    seeds.push_back(bmpOf(picture));
    run("picture", seeds, [](const std::string& input) {
        return Image().initWithData({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
    });
}

}  // namespace
}  // namespace qm::test
