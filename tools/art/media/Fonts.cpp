#include "tools/art/media/Fonts.h"

#include <glib.h>

#include <cstdio>

#include "tools/art/build/Files.h"
#include "tools/art/recipes/Picture.h"

namespace qm::art {
namespace {

using Characters = std::set<gunichar>;

void addCharacters(Characters& characters, const std::string& text, gunichar lowest) {
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return;
    for (const char* at = text.c_str(); *at; at = g_utf8_next_char(at)) {
        if (const gunichar c = g_utf8_get_char(at); c >= lowest && g_unichar_isprint(c)) characters.insert(c);
    }
}

// Several fonts draw on the same folders, which are read once.
class CharacterSources {
public:
    explicit CharacterSources(fs::path project) : project_(std::move(project)) {}

    const Characters& of(const std::string& path) {
        const auto [known, isNew] = read_.try_emplace(path);
        if (isNew) {
            for (const fs::path& file : filesUnder(project_ / path)) addCharacters(known->second, readFile(file), 0x80);
        }
        return known->second;
    }

private:
    fs::path project_;
    std::map<std::string, Characters> read_;
};

Characters takeCharacters(Args& args, CharacterSources& sources) {
    Characters characters;
    addCharacters(characters, args.option("chars", "") + args.caption().value_or(""), ' ');
    if (args.flag("digits")) addCharacters(characters, "0123456789+-*/.:% ", ' ');
    if (args.flag("ascii")) {
        for (gunichar c = ' '; c <= '~'; ++c) characters.insert(c);
    }
    if (const auto from = args.option("from")) {
        for (const std::string& path : split(*from, ","))
            characters.insert(sources.of(path).begin(), sources.of(path).end());
    }
    if (characters.empty()) throw std::runtime_error("a font needs digits, ascii, chars= or from=");
    return characters;
}

// The entry's later layers stay, so that a font can have a plate behind each character.
Entry characterEntry(Entry font, std::vector<Token> style, gunichar character) {
    char utf8[8] = {};
    // Screens write "*3" for "times three".
    g_unichar_to_utf8(character == '*' ? 0xD7 : character, utf8);
    style.push_back({"", utf8, true});
    font.layers[0] = Args("character", std::move(style));
    return font;
}

}  // namespace

std::vector<Entry> expandFonts(const std::vector<Entry>& entries, const fs::path& project) {
    CharacterSources sources(project);
    std::vector<Entry> frames;
    for (const Entry& entry : entries) {
        Args args = entry.layers[0];
        if (args.recipe() != "font") {
            frames.push_back(entry);
            continue;
        }
        const Characters characters = entry.place.blame([&] { return takeCharacters(args, sources); });
        const auto style = args.takeRest();
        for (const gunichar character : characters) {
            char code[16];
            std::snprintf(code, sizeof code, "_%04x.png", character);
            Entry frame = characterEntry(entry, style, character);
            frame.name = entry.name + code;
            frames.push_back(frame);
            if (character >= 0x80) continue;
            frame.name = entry.name + "_" + std::to_string(character) + ".png";
            frames.push_back(frame);
        }
    }
    return frames;
}

Image renderCharacterMap(const Entry& entry, const Stock& stock) {
    Args args = entry.layers[0];
    const gunichar first = g_utf8_get_char(args.option("first", "0").c_str());
    const gunichar last = g_utf8_get_char(args.option("last", ":").c_str());
    if (first > last) entry.place.fail("first= comes after last=");
    const auto style = args.takeRest();
    const Picture cell(entry);
    const Image strip(cell.pixelWidth(1) * static_cast<int>(last - first + 1), cell.pixelHeight(1));
    Canvas canvas(strip);
    for (gunichar character = first; character <= last; ++character) {
        // Cells touch, so each keeps a clear rim.
        auto tokens = style;
        tokens.insert(tokens.begin(), {"inset", "1"});
        canvas.paint(Picture(characterEntry(entry, tokens, character)).render(stock, 1),
                     (character - first) * cell.pixelWidth(1));
    }
    return strip;
}

}  // namespace qm::art
