/*
 * Parses the art list into entries. Each line is joined with its continuations, cut into tokens,
 * has its macros filled in and its family spelled out, and is then divided into name, size and
 * layers. Macros gather in one map as the lines go by, so a `let` must stand above its use. All
 * work on a line runs inside Place::blame(), which adds the file and line to errors. parseLayers()
 * takes a shorter way, without macros, families or a place.
 */
#include "tools/art/list/List.h"

#include <algorithm>
#include <map>

#include "tools/art/list/Family.h"
#include "tools/art/pipeline/Files.h"

namespace qm::art {
namespace {

using Macros = std::map<std::string, std::vector<Token>>;

// Counting the carriage return as space lets lines with Windows endings parse.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Appends the quoted text that opens at `at` and returns the position after its closing quote.
size_t readQuoted(const std::string& line, size_t at, Token& token) {
    const char quote = line[at++];
    token.quoted = true;
    token.literal = quote == '\'';
    for (; at < line.size(); ++at) {
        if (line[at] == quote) return at + 1;
        // A backslash takes the next character as it is, except that `\n` gives a line feed. In
        // single quotes it is an ordinary character.
        if (line[at] == '\\' && !token.literal && at + 1 < line.size()) {
            ++at;
            token.value += line[at] == 'n' ? '\n' : line[at];
        } else {
            token.value += line[at];
        }
    }
    throw std::runtime_error("a quote is not closed");
}

std::vector<Token> tokenise(const std::string& line) {
    std::vector<Token> tokens;
    for (size_t at = 0; at < line.size();) {
        if (isSpace(line[at])) {
            ++at;
            continue;
        }
        // A `#` opens a comment at the start of a line or when it stands alone. One with text
        // right behind it, such as `#fff` after a name, is a word.
        const bool comment = line[at] == '#' && (tokens.empty() || at + 1 == line.size() || isSpace(line[at + 1]));
        if (comment) break;
        Token& token = tokens.emplace_back();
        while (at < line.size() && !isSpace(line[at])) {
            // A single quote opens a text only where a value begins, so the apostrophe in `don't`
            // stays a letter.
            if (line[at] == '"' || (line[at] == '\'' && token.value.empty())) {
                at = readQuoted(line, at, token);
            } else if (line[at] == '=' && token.isBare() && !token.value.empty()) {
                // The key was empty until now, so the swap also clears the value. A later `=`
                // belongs to the value: `a=b=c` gives the key "a" and the value "b=c".
                token.key.swap(token.value);
                ++at;
            } else {
                token.value += line[at++];
            }
        }
    }
    return tokens;
}

std::vector<Token> applyMacros(const std::vector<Token>& tokens, const Macros& macros) {
    std::vector<Token> result;
    for (const Token& token : tokens) {
        // Only a bare word is looked up; a quoted "@" or one behind a key stays text.
        if (!token.isBare() || !token.value.starts_with('@')) {
            result.push_back(token);
            continue;
        }
        const auto macro = macros.find(token.value.substr(1));
        if (macro == macros.end()) throw std::runtime_error("no 'let' above defines " + token.value);
        result.insert(result.end(), macro->second.begin(), macro->second.end());
    }
    return result;
}

std::vector<Args> splitLayers(std::vector<Token>::const_iterator from, std::vector<Token>::const_iterator end) {
    std::vector<Args> layers;
    while (true) {
        const auto to =
            std::find_if(from, end, [](const Token& token) { return token.isBare() && token.value == "+"; });
        // An empty range means that nothing stands before, between or after the plus signs. It
        // must be tested first, since `from` may be the end.
        if (from == to || !from->isBare()) throw std::runtime_error("a recipe is missing");
        layers.emplace_back(from->value, std::vector<Token>(from + 1, to));
        if (to == end) return layers;
        from = to + 1;
    }
}

// Only the first character is checked, so a recipe that follows the name directly must not begin
// with a digit.
bool isSize(const Token& token) {
    return token.isBare() && !token.value.empty() && (token.value[0] >= '0' && token.value[0] <= '9');
}

Entry makeEntry(const Place& place, const std::vector<Token>& tokens) {
    Entry entry{place, tokens[0].value, {}, {}};
    auto rest = tokens.begin() + 1;
    if (rest != tokens.end() && isSize(*rest)) entry.size = rest++->value;
    entry.layers = splitLayers(rest, tokens.end());
    return entry;
}

}  // namespace

std::vector<Entry> parseList(const std::string& text, const std::filesystem::path& file) {
    std::vector<Entry> entries;
    Macros macros;
    const auto lines = split(text, "\n");
    for (size_t i = 0; i < lines.size(); ++i) {
        const Place place{file, static_cast<int>(i + 1)};
        std::string line = lines[i];
        while (line.ends_with('\\') && i + 1 < lines.size()) {
            // The space keeps the last word of this line apart from the first of the next. `place`
            // still names the line where the statement began.
            line.back() = ' ';
            line += lines[++i];
        }
        place.blame([&] {
            const auto tokens = applyMacros(tokenise(line), macros);
            if (tokens.empty()) return;
            if (tokens[0].value == "let" && tokens.size() > 2) {
                // The stored tokens have had their own macros filled in, so redefining one of
                // those later does not change this one. Groups stay unspelled until the macro is
                // used in a line, where they keep step with that line's name.
                macros[tokens[1].value].assign(tokens.begin() + 2, tokens.end());
                return;
            }
            for (const auto& member : expandFamily(tokens)) entries.push_back(makeEntry(place, member));
        });
    }
    return entries;
}

std::vector<Entry> readList(const std::filesystem::path& file) {
    return parseList(readFile(file), file);
}

std::vector<Args> parseLayers(const std::string& text) {
    const auto tokens = tokenise(text);
    return splitLayers(tokens.begin(), tokens.end());
}

}  // namespace qm::art
