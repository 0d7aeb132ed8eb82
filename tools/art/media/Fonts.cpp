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

// A member's name, or a path of them such as "button.name": the first may be at any depth, and each later one is a
// member of the one before, past any arrays between. Each counts the members that it reached.
struct KeyPath {
    std::string text;
    std::vector<std::string> names;
    int found = 0;
};

void addStringsAt(Characters& characters, const rapidjson::Value& value, KeyPath& key, size_t depth) {
    if (depth == key.names.size()) {
        ++key.found;
        addStrings(characters, value);
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) addStringsAt(characters, item, key, depth);
    } else if (value.IsObject()) {
        const auto member = value.FindMember(key.names[depth].c_str());
        if (member != value.MemberEnd()) addStringsAt(characters, member->value, key, depth + 1);
    }
}

// The strings beneath the members that the keys name.
void addStringsOf(Characters& characters, const rapidjson::Value& value, std::vector<KeyPath>& keys) {
    if (value.IsArray()) {
        for (const auto& item : value.GetArray()) addStringsOf(characters, item, keys);
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            bool taken = false;
            for (KeyPath& key : keys) {
                if (key.names[0] != name) continue;
                addStringsAt(characters, member.value, key, 1);
                taken = taken || key.names.size() == 1;
            }
            if (!taken) addStringsOf(characters, member.value, keys);
        }
    }
}

// Several fonts draw on the same folders, which are read once. "FILE:KEY|KEY" takes only the strings under those
// members of a JSON file (or of the JSON files in a folder), for a font that shows just those texts.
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
        std::vector<KeyPath> keys;
        for (const std::string& key : split(source.substr(colon + 1), "|")) {
            keys.push_back({key, split(key, ".")});
            if (std::ranges::count(keys.back().names, "") > 0)
                throw std::runtime_error("from= has an empty member name in " + source);
        }
        const auto files = filesUnder(path, fs::is_directory(path) ? ".json" : "");
        if (files.empty()) throw std::runtime_error("from= finds nothing at " + path.string());
        for (const fs::path& file : files) {
            rapidjson::Document document;
            if (document.Parse(readFile(file).c_str()).HasParseError())
                throw std::runtime_error("from= cannot read the JSON of " + file.string());
            addStringsOf(known->second, document, keys);
        }
        // A misspelt member would leave the font without the texts it is for.
        for (const KeyPath& key : keys) {
            if (key.found == 0) throw std::runtime_error("from= finds no member " + key.text + " in " + path.string());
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
