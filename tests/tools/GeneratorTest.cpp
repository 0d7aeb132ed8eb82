/*
 * Tests the art generator from the text of a list to the files left on disk. spell() and the
 * packer test call parseList() and packSlots() directly; the ArtBuild tests write a small project
 * into a scratch folder, call run() and look at the report, the sheet, its plist or the zip. The
 * folder lasts for the whole test, so several run() calls in a row show what a build does on top
 * of an earlier one.
 */
#include <gmock/gmock.h>
#include <minizip/unzip.h>

#include <random>

#include "tools/art/media/Packer.h"
#include "tools/art/pipeline/Builder.h"

namespace qm::art {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Gives one line per entry, its name followed by the token values of its first layer, so that
// expansions can be compared as text.
std::vector<std::string> spell(const std::string& list) {
    std::vector<std::string> lines;
    for (const Entry& entry : parseList(list, "list.art")) {
        std::string line = entry.name;
        for (const Token& token : entry.layers[0].tokens()) line += ' ' + token.value;
        lines.push_back(line);
    }
    return lines;
}

TEST(ArtList, FamiliesAreSpelledOut) {
    // The range keeps its leading zero and the colours advance in step with it, so 09 goes with
    // gold; $1 is the value of the first braces.
    EXPECT_THAT(spell("a{08..10} 9x9 text \"$1\" {red,gold,teal}"),
                ElementsAre("a08 08 red", "a09 09 gold", "a10 10 teal"));
    // The backslash joins the two lines, * gives normal and pressed, and @c becomes the red set by
    // let. The first family varies slowest, so both x entries come before those of y.
    EXPECT_THAT(spell("let c red\n{x,y}_* 9x9 rect \\\n @c $1 # note"),
                ElementsAre("x_normal red x", "x_pressed red x", "y_normal red y", "y_pressed red y"));
    EXPECT_THAT(spell("a write '{1,2} + $1'"), ElementsAre("a {1,2} + $1"));
}

TEST(ArtPacker, SlotsNeverTouchOrLeaveTheSheet) {
    std::minstd_rand random(7);
    std::vector<Slot> slots(300);
    for (Slot& slot : slots) slot = {static_cast<int>(1 + random() % 120), static_cast<int>(1 + random() % 90)};
    // This slot leaves just 2 of the 1000 columns for the margins on its two sides.
    slots.push_back({998, 3});
    const int height = packSlots(slots, 1000);

    std::vector<bool> used(1000 * height);
    for (const Slot& slot : slots) {
        for (int y = slot.y - kSlotMargin; y < slot.y + slot.height + kSlotMargin; ++y) {
            for (int x = slot.x - kSlotMargin; x < slot.x + slot.width + kSlotMargin; ++x) {
                // Margins are marked as used too, so two slots whose margins overlap fail here as
                // well.
                ASSERT_TRUE(x >= 0 && x < 1000 && y >= 0 && y < height && !used[y * 1000 + x]) << x << ',' << y;
                used[y * 1000 + x] = true;
            }
        }
    }
    EXPECT_GT(std::count(used.begin(), used.end(), true), used.size() * 3 / 4);
}

class ArtBuild : public testing::Test {
protected:
    void write(const std::string& file, const std::string& text) { writeFile(folder / "project" / file, text); }

    BuildReport run() {
        try {
            return build(Plan(folder / "project", folder / "out", folder / "demo"), folder / "ledger", 0);
        } catch (const ListError& error) {
            // A list error can come as an exception; it becomes a report of nothing made and one
            // error, so the tests read both kinds in the same way.
            return {0, {error.what()}};
        }
    }

    Scratch folder;
};

TEST_F(ArtBuild, BadLineIsReportedWithItsFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"b.png 9x9 buton", "buton"},
        {"b.png 9x9 rect rde", "rde"},
        {"b.png 9x9 rect radius=3", "radius=3"},
        {"b.png 9x9 rect r=wide", "not a number"},
        {"b.png rect", "size"},
        {"b.png 9x0 rect", "out of range"},
        {"b.png 9x9 rect +", "recipe is missing"},
        {"b.png 9x9 text \"open", "quote"},
        {"b{1..3}.png 9x9 rect {red,blue}", "keep step"},
        {"b.png 9x9 @card", "@card"},
        {"b 0x9 font", "needs digits"},
        {"a.png 9x9 rect", "first.art:1"},
    };
    write("resources/art/sheet/first.art", "a.png 9x9 rect");
    for (const auto& [line, complaint] : cases) {
        // The comment and the blank line count, so the bad line is the third. first.art stays in
        // place throughout, as the last case needs its a.png to clash with.
        write("resources/art/sheet/second.art", std::string("# A comment\n\n") + line);
        EXPECT_THAT(run().errors, ElementsAre(AllOf(HasSubstr("second.art:3: error: "), HasSubstr(complaint)))) << line;
    }
}

TEST_F(ArtBuild, SheetHoldsItsFramesWhereItSays) {
    write("resources/art/sheet/a.art", "red.png 40x20 rect #ff0000\nnum 0x40 font chars=7 from=words.txt");
    write("words.txt", "a中");
    ASSERT_THAT(run().errors, IsEmpty());

    const std::string plist = readFile(folder / "out/texture/sheet.plist");
    // The character 7 has the code 55, which is 37 in hex, and its frame is there under both
    // names; 中 is 4e2d.
    for (const char* frame : {"num_55.png", "num_0037.png", "num_4e2d.png"}) EXPECT_THAT(plist, HasSubstr(frame));
    const auto field = [&](const std::string& key) {
        const std::string label = "<key>" + key + "</key><integer>";
        return std::stoi(plist.substr(plist.find(label, plist.find("red.png")) + label.size()));
    };
    // The sheet holds three quarters of the listed size: 40 x 20 becomes 30 x 15.
    EXPECT_EQ(field("width"), 30);
    EXPECT_EQ(field("height"), 15);
    const Image sheet = Image::load(folder / "out/texture/sheet.png");
    // These two pixels lie just outside opposite corners of the frame. They repeat its opaque red,
    // so smoothing at the edge does not mix in another colour.
    EXPECT_EQ(sheet.row(field("y") - 1)[field("x") - 1], 0xffff0000);
    EXPECT_EQ(sheet.row(field("y") + 15)[field("x") + 30], 0xffff0000);
}

// A font for the service's captions takes the strings under the members named, at any depth, and nothing else; a
// member that is not there is an error, as a misspelt one would leave the font without its texts.
TEST_F(ArtBuild, FontTakesOnlyTheNamedMembersOfJson) {
    write("service/notices.json", R"({"notices": [{"title": "标题", "button": {"name": "知道", "target": "关"}},
                                                  {"body": "正文", "button": "好"}]})");
    write("service/other.json", R"({"target": "别", "button": "不"})");
    write("service/notes.txt", "正");
    // One file is asked for button and a whole folder for target, so 别 comes from other.json while
    // the 不 under its button does not.
    write("resources/art/sheet/a.art", "f 0x40 font from=service/notices.json:button,service:target");
    ASSERT_THAT(run().errors, IsEmpty());
    const std::string plist = readFile(folder / "out/texture/sheet.plist");
    // 知 道 关 好 别, but not 标 正 不
    for (const std::string kept : {"77e5", "9053", "5173", "597d", "522b"})
        EXPECT_THAT(plist, HasSubstr("f_" + kept + ".png")) << kept;
    // 正 is in notes.txt as well as under body, so its absence covers both.
    for (const std::string left : {"6807", "6b63", "4e0d"})
        EXPECT_THAT(plist, Not(HasSubstr("f_" + left + ".png"))) << left;

    // A path of members: "name" straight under "button", past arrays; 知 道, but not 关 好
    write("resources/art/sheet/a.art", "g 0x40 font from=service/notices.json:notices.button.name");
    ASSERT_THAT(run().errors, IsEmpty());
    const std::string paths = readFile(folder / "out/texture/sheet.plist");
    for (const std::string kept : {"77e5", "9053"}) EXPECT_THAT(paths, HasSubstr("g_" + kept + ".png")) << kept;
    for (const std::string left : {"5173", "597d"}) EXPECT_THAT(paths, Not(HasSubstr("g_" + left + ".png"))) << left;

    // In turn: a file that does not exist, one that is not JSON, a member that is not there, and
    // an empty step in the path.
    for (const char* bad : {"from=service/absent.json:button", "from=service/notes.txt:button",
                            "from=service/notices.json:button.label", "from=service/notices.json:button..name"}) {
        write("resources/art/sheet/a.art", std::string("f 0x40 font ") + bad);
        EXPECT_THAT(run().errors, ElementsAre(HasSubstr("a.art:1: error: "))) << bad;
    }
}

TEST_F(ArtBuild, OnlyWhatChangedIsMadeAgain) {
    const auto drawing = [](const std::string& color) {
        return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'><rect width='1' height='1' fill='{" + color +
               "}'/></svg>";
    };
    write("resources/art/tile_art.svg", drawing("black"));
    write("resources/art/images/a.art", "a.png 4x4px tile_art\nb.png 9x9 rect");
    EXPECT_EQ(run().made, 2);
    EXPECT_EQ(run().made, 0);

    // The list is unchanged, but a.png is drawn from this file and has to follow it; b.png does
    // not use it.
    write("resources/art/tile_art.svg", drawing("white"));
    EXPECT_EQ(run().made, 1);
    EXPECT_EQ(Image::load(folder / "out/images/a.png").row(2)[2], 0xffffffff);

    // Dropping the line of b.png removes its old output, and a.png is not made again although its
    // list file changed.
    write("resources/art/images/a.art", "a.png 4x4px tile_art");
    EXPECT_EQ(run().made, 0);
    EXPECT_FALSE(fs::exists(folder / "out/images/b.png"));
}

TEST_F(ArtBuild, PackHoldsMadeAndKeptFiles) {
    write("demo/content/kept.json", "{}");
    // The argument book puts that folder's files at the top of the pack, audio/=words puts those
    // of words under audio/, and index.json=kept.json packs a file already on disk under another
    // name. bookmark.gif merely begins like book and stays out.
    write("demo/content/a.media",
          "pack.zip zip book audio/=words index.json=kept.json\n"
          "book/page.jpg 20x20 rect\nwords/cat.mp3 say \"cat\"\nbookmark.gif 20x20 rect anim=spin");
    ASSERT_THAT(run().errors, IsEmpty());

    std::vector<std::string> names;
    unzFile zip = unzOpen((folder / "demo/pack.zip").c_str());
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[64] = {};
        unz_file_info info;
        // One byte is held back because minizip adds no terminating zero to a name that fills the
        // buffer.
        unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        names.push_back(name);
    }
    unzClose(zip);
    EXPECT_THAT(names, ElementsAre("audio/cat.mp3", "index.json", "page.jpg"));
}

}  // namespace
}  // namespace qm::art
