#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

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

// Whether the line calls addDialog(...) or addDialog<Kind>(...).
bool callsAddDialog(const std::string& line) {
    for (auto at = line.find("addDialog"); at != std::string::npos; at = line.find("addDialog", at + 1)) {
        auto next = at + std::string_view("addDialog").size();
        if (next < line.size() && line[next] == '<') {
            const auto close = line.find('>', next);
            const bool word = close != std::string::npos && close > next + 1 &&
                              std::all_of(line.begin() + next + 1, line.begin() + close, [](char c) {
                                  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                              });
            if (!word) continue;
            next = close + 1;
        }
        if (next < line.size() && line[next] == '(') return true;
    }
    return false;
}

// The string literals of a line that hold no escape.
std::vector<std::string> plainLiterals(const std::string& line) {
    std::vector<std::string> literals;
    for (auto open = line.find('"'); open != std::string::npos;) {
        const auto end = line.find_first_of("\\\"", open + 1);
        if (end != std::string::npos && line[end] == '"') {
            literals.push_back(line.substr(open + 1, end - open - 1));
            open = line.find('"', end + 1);
        } else {
            open = line.find('"', open + 1);
        }
    }
    return literals;
}

// Only the plain ways of writing a caption or a title are looked for; the others are for the journeys to find.
TEST(BitmapTextLists, EveryCaptionOrTitleWrittenPlainlyIsListed) {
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
            const bool isButton = line.find("putTextButton(") != std::string::npos;
            // A title in the system font needs no glyphs.
            const bool isTitle = (callsAddDialog(line) || line.find("setTitle(") != std::string::npos ||
                                  line.find("putBitmapText(\"boxt_tf\"") != std::string::npos) &&
                                 line.find("kRegularFont") == std::string::npos;
            if (!isButton && !isTitle) continue;
            const Listed& list = isButton ? captions() : titles();
            for (const std::string& text : plainLiterals(line)) {
                if (isAscii(text)) continue;
                ++seen;
                const auto found = list.find(file);
                EXPECT_TRUE(found != list.end() && found->second.contains(text))
                    << text << " in " << file << " is not listed for its font";
            }
        }
    }
    EXPECT_GT(seen, 40);
}

}  // namespace
}  // namespace qm::test
