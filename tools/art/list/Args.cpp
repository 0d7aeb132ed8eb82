/*
 * Holds a recipe's tokens and hands them out on request, noting in read_ the index of each one
 * given. Words, flags and captions are found by take(), which passes over tokens already read,
 * while options are found by key and may be asked for again. Once a recipe has asked for all it
 * knows, takeRest() collects the remainder or requireAllRead() rejects it. The free functions
 * below turn the texts into numbers and pieces.
 */
#include "tools/art/list/Args.h"

#include <cmath>
#include <cstdlib>

namespace qm::art {

Args::Args(std::string recipe, std::vector<Token> tokens) : recipe_(std::move(recipe)), tokens_(std::move(tokens)) {}

// Ticks off the first unread match, so repeated calls walk through the matching tokens in their
// order on the line.
template <typename Predicate>
std::optional<std::string> Args::take(Predicate matches) {
    for (size_t i = 0; i < tokens_.size(); ++i) {
        if (read_.contains(i) || !matches(tokens_[i])) continue;
        read_.insert(i);
        return tokens_[i].value;
    }
    return std::nullopt;
}

// When a key is repeated the last value wins, but every occurrence is ticked off, so `size=1
// size=2` gives 2 and leaves nothing unread.
std::optional<std::string> Args::option(const std::string& key) {
    std::optional<std::string> last;
    for (size_t i = 0; i < tokens_.size(); ++i) {
        if (tokens_[i].key != key) continue;
        read_.insert(i);
        last = tokens_[i].value;
    }
    return last;
}

std::string Args::option(const std::string& key, const std::string& fallback) {
    return option(key).value_or(fallback);
}

double Args::number(const std::string& key, double fallback) {
    const auto text = option(key);
    return text ? parseNumber(*text) : fallback;
}

// The fallback is a finished length and is not scaled by `whole`.
double Args::length(const std::string& key, double whole, double fallback) {
    const auto text = option(key);
    return text ? parseLength(*text, whole) : fallback;
}

bool Args::flag(const std::string& name) {
    return take([&](const Token& token) { return token.isBare() && token.value == name; }).has_value();
}

// Without `accept` this takes any bare word, including one meant as a flag, so flags have to be
// read first.
std::optional<std::string> Args::word(bool (*accept)(const std::string&)) {
    return take([&](const Token& token) { return token.isBare() && (!accept || accept(token.value)); });
}

std::string Args::requiredWord(const std::string& what) {
    if (auto found = word()) return *found;
    throw std::runtime_error(recipe_ + " needs " + what);
}

// A quoted value that follows a key belongs to option() and is passed over here.
std::optional<std::string> Args::caption() {
    return take([](const Token& token) { return token.key.empty() && token.quoted; });
}

std::string Args::requiredCaption() {
    if (auto found = caption()) return *found;
    throw std::runtime_error(recipe_ + " needs a text in quotes");
}

std::vector<Token> Args::takeRest() {
    std::vector<Token> rest;
    for (size_t i = 0; i < tokens_.size(); ++i) {
        // insert() reports true only for an index that was not yet in the set.
        if (read_.insert(i).second) rest.push_back(tokens_[i]);
    }
    return rest;
}

void Args::requireAllRead() const {
    for (size_t i = 0; i < tokens_.size(); ++i) {
        if (read_.contains(i)) continue;
        const Token& token = tokens_[i];
        throw std::runtime_error(recipe_ + " does not understand '" + (token.key.empty() ? "" : token.key + "=") +
                                 token.value + "'");
    }
}

double parseNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves `end` at "p". An empty
    // text leaves it at the terminator and needs its own test. A value too large becomes infinite
    // and is refused too.
    if (text.empty() || *end || !std::isfinite(value)) throw std::runtime_error("'" + text + "' is not a number");
    return value;
}

double parseLength(const std::string& text, double whole) {
    // "25%" of a whole of 80 gives 25 * 80 / 100 = 20.
    return text.ends_with('%') ? parseNumber(text.substr(0, text.size() - 1)) * whole / 100 : parseNumber(text);
}

// Empty pieces are kept: "a,,b" gives three, and an empty text gives one. The separator must not
// be empty, or `start` would never advance.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
        pieces.push_back(text.substr(start, at - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::pair<std::string, std::string> splitPair(const std::string& text, const std::string& separator) {
    const auto halves = split(text, separator);
    if (halves.size() != 2) throw std::runtime_error("expected A" + separator + "B, found '" + text + "'");
    return {halves[0], halves[1]};
}

std::string describe(const std::vector<Args>& layers) {
    std::string text;
    for (const Args& layer : layers) {
        text += '\n' + layer.recipe();
        // The mark after the key tells a quoted text from a bare word with the same letters.
        for (const Token& token : layer.tokens()) text += '\t' + token.key + (token.quoted ? '"' : '=') + token.value;
    }
    return text;
}

}  // namespace qm::art
