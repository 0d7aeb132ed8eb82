#include "tools/art/media/Fonts.h"

#include <glib.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "tools/art/pipeline/Files.h"

namespace qm::art {
namespace {

using Characters = std::set<gunichar>;

void addCharacters(Characters& characters, const std::string& text, gunichar lowest) {
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return;
    for (const char* at = text.c_str(); *at; at = g_utf8_next_char(at)) {
        if (const gunichar c = g_utf8_get_char(at); c >= lowest && g_unichar_isprint(c)) characters.insert(c);
    }
}

// The strings anywhere beneath `value`.
void addStrings(Characters& characters, const rapidjson::Value& value) {
    if (value.IsString()) {
        addCharacters(characters, {value.GetString(), value.GetStringLength()}, 0x80);
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) addStrings(characters, item);
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) addStrings(characters, member.value);
    }
}

// The strings beneath members of those names, at any depth.
void addStringsOf(Characters& characters, const rapidjson::Value& value, const std::vector<std::string>& keys) {
    if (value.IsArray()) {
        for (const auto& item : value.GetArray()) addStringsOf(characters, item, keys);
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            if (std::ranges::find(keys, name) != keys.end()) {
                addStrings(characters, member.value);
            } else {
                addStringsOf(characters, member.value, keys);
            }
        }
    }
}

// Several fonts draw on the same folders, which are read once. "FILE:KEY|KEY" takes only the strings under those
// members of a JSON file (or of the JSON files in a folder), for a font that shows just those of the service's texts.
class CharacterSources {
public:
    explicit CharacterSources(fs::path project) : project_(std::move(project)) {}

    const Characters& of(const std::string& source) {
        const auto [known, isNew] = read_.try_emplace(source);
        if (!isNew) return known->second;
        const auto colon = source.find(':');
        const fs::path path = project_ / source.substr(0, colon);
        if (colon == std::string::npos) {
            for (const fs::path& file : filesUnder(path)) addCharacters(known->second, readFile(file), 0x80);
            return known->second;
        }
        const std::vector<std::string> keys = split(source.substr(colon + 1), "|");
        const auto files = filesUnder(path, fs::is_directory(path) ? ".json" : "");
        if (files.empty()) throw std::runtime_error("from= finds nothing at " + path.string());
        for (const fs::path& file : files) {
            rapidjson::Document document;
            if (document.Parse(readFile(file).c_str()).HasParseError())
                throw std::runtime_error("from= cannot read the JSON of " + file.string());
            addStringsOf(known->second, document, keys);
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

Args characterLayer(std::vector<Token> style, gunichar character) {
    char utf8[8] = {};
    // Screens write "*3" for "times three".
    g_unichar_to_utf8(character == '*' ? 0xD7 : character, utf8);
    style.push_back({"", utf8, true});
    return {"character", std::move(style)};
}

// The font's later layers stay in each frame, so that it can have a plate behind every character.
void addFontFrames(std::vector<Entry>& frames, Entry font, CharacterSources& sources) {
    const std::string name = font.name;
    const Characters characters = takeCharacters(font.layers[0], sources);
    const auto style = font.layers[0].takeRest();
    for (const gunichar character : characters) {
        char code[16];
        std::snprintf(code, sizeof code, "_%04x.png", character);
        font.layers[0] = characterLayer(style, character);
        font.name = name + code;
        frames.push_back(font);
        if (character >= 0x80) continue;
        font.name = name + "_" + std::to_string(character) + ".png";
        frames.push_back(font);
    }
}

Entry characterStrip(Entry map) {
    Args args = map.layers[0];
    const gunichar first = g_utf8_get_char(args.option("first", "0").c_str());
    const gunichar last = g_utf8_get_char(args.option("last", ":").c_str());
    if (first > last || last >= 0x80) throw std::runtime_error("first= and last= must span ASCII characters");
    const auto [widthText, height] = splitPair(map.size, "x");
    const double width = parseNumber(widthText);
    const auto style = args.takeRest();
    map.size = std::to_string(width * (last - first + 1)) + "x" + height;
    map.layers.clear();
    for (gunichar character = first; character <= last; ++character) {
        auto tokens = style;
        // Cells touch, so each keeps a clear strip at its sides.
        tokens.push_back({"size", std::to_string(width - 2) + "x100%"});
        tokens.push_back({"at", std::to_string(width * (character - first + 0.5)) + ",50%"});
        map.layers.push_back(characterLayer(tokens, character));
    }
    return map;
}

}  // namespace

std::vector<Entry> expandFonts(const std::vector<Entry>& entries, const fs::path& project) {
    CharacterSources sources(project);
    std::vector<Entry> frames;
    for (const Entry& entry : entries) {
        const std::string& recipe = entry.layers[0].recipe();
        entry.place.blame([&] {
            if (recipe == "font") return addFontFrames(frames, entry, sources);
            frames.push_back(recipe == "charmap" ? characterStrip(entry) : entry);
        });
    }
    return frames;
}

}  // namespace qm::art
