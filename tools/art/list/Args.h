#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::art {

// One word of a list line: `orange`, `"a caption"` or `key=value`.
struct Token {
    std::string key;
    std::string value;
    bool quoted = false;
    bool literal = false;  // In single quotes: braces and dollars stand for themselves.

    bool isBare() const { return key.empty() && !quoted; }
};

// A recipe with its arguments. Reading an argument ticks it off, so that a misspelt one can be reported.
// Every reader throws std::runtime_error on a value that it cannot use.
class Args {
public:
    Args(std::string recipe, std::vector<Token> tokens);

    const std::string& recipe() const { return recipe_; }
    const std::vector<Token>& tokens() const { return tokens_; }

    std::optional<std::string> option(const std::string& key);
    std::string option(const std::string& key, const std::string& fallback);
    double number(const std::string& key, double fallback);
    // A number, or a percentage of `whole`.
    double length(const std::string& key, double whole, double fallback);
    bool flag(const std::string& name);

    // The next unread bare word, optionally only one that `accept` likes.
    std::optional<std::string> word(bool (*accept)(const std::string&) = nullptr);
    std::string requiredWord(const std::string& what);
    // The next unread quoted text.
    std::optional<std::string> caption();
    std::string requiredCaption();

    std::vector<Token> takeRest();
    void requireAllRead() const;

private:
    template <typename Predicate>
    std::optional<std::string> take(Predicate matches);

    std::string recipe_;
    std::vector<Token> tokens_;
    std::set<size_t> read_;
};

double parseNumber(const std::string& text);
double parseLength(const std::string& text, double whole);
std::vector<std::string> split(const std::string& text, const std::string& separator);
// Splits at `separator` and insists on two halves.
std::pair<std::string, std::string> splitPair(const std::string& text, const std::string& separator);
// A text that differs whenever the layers do.
std::string describe(const std::vector<Args>& layers);

}  // namespace qm::art
