#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "base/Json.h"
#include "engine/io/Files.h"
#include "hosts/desktop/BuildPaths.h"

// The button and title fonts hold only the characters of the texts in src/ui/buttons/captions.json and
// src/ui/dialogs/titles.json (and of the service's, by their members). A text missing from a list would be a gap on
// the screen; one left there when the code dropped it would be pixels that nothing shows.
namespace qm::test {
namespace {

using Listed = std::map<std::string, std::set<std::string>>;

// File to texts, from the lists of those fonts.
Listed listed(const std::string& list, std::initializer_list<const char*> fonts) {
    const Json texts = Json::parse(files::read(buildPaths::source() + "/" + list).value_or(""));
    Listed byFile;
    for (const char* font : fonts) {
        for (const auto& [file, written] : texts[font].members()) {
            for (const Json& text : written.elements()) byFile[file.asString()].insert(text.asString());
        }
    }
    return byFile;
}

const Listed& captions() {
    static const Listed byFile = listed("src/ui/buttons/captions.json", {"bm", "gm"});
    return byFile;
}

const Listed& titles() {
    static const Listed byFile = listed("src/ui/dialogs/titles.json", {"titles"});
    return byFile;
}

TEST(BitmapTextLists, EachTextIsWrittenWhereItsListSays) {
    for (const Listed* list : {&captions(), &titles()}) {
        ASSERT_FALSE(list->empty());
        for (const auto& [file, texts] : *list) {
            const std::string source = files::read(buildPaths::source() + "/" + file).value_or("");
            for (const std::string& text : texts) {
                EXPECT_NE(source.find('"' + text + '"'), std::string::npos) << text << " is not written in " << file;
            }
        }
    }
}

// Only the plain ways of writing a caption or a title are looked for; the others are for the journeys to find.
TEST(BitmapTextLists, EveryCaptionOrTitleWrittenPlainlyIsListed) {
    const std::regex button(R"(putTextButton\()");
    const std::regex title(R"(addDialog(<\w+>)?\(|setTitle\(|putBitmapText\("boxt_tf")");
    const std::regex literal(R"re("([^"\\]*)")re");
    const auto isAscii = [](const std::string& text) {
        return std::ranges::all_of(text, [](char c) { return c > 0; });
    };
    int seen = 0;
    const std::filesystem::path src = buildPaths::source() + "/src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string file = "src/" + entry.path().lexically_relative(src).string();
        std::istringstream lines(files::read(entry.path()).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            const bool isButton = std::regex_search(line, button);
            // A title in the system font needs no glyphs.
            const bool isTitle = std::regex_search(line, title) && line.find("kRegularFont") == std::string::npos;
            if (!isButton && !isTitle) continue;
            const Listed& list = isButton ? captions() : titles();
            for (std::sregex_iterator text(line.begin(), line.end(), literal), end; text != end; ++text) {
                if (isAscii((*text)[1])) continue;
                ++seen;
                const auto found = list.find(file);
                EXPECT_TRUE(found != list.end() && found->second.contains((*text)[1]))
                    << (*text)[1] << " in " << file << " is not listed for its font";
            }
        }
    }
    EXPECT_GT(seen, 40);
}

}  // namespace
}  // namespace qm::test
