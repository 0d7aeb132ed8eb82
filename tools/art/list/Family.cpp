/*
 * Turns one list line into one line for each member of its family. expandFamily() first walks the
 * name to collect its groups, then counts through every combination of choices, and spellMember()
 * writes the line for each. Both passes use replaceGroups(), so they meet the same groups in the
 * same order. A name without groups yields a single member. The line must hold at least its name.
 */
#include "tools/art/list/Family.h"

#include <algorithm>
#include <cctype>

#include "tools/art/pipeline/Files.h"

namespace qm::art {
namespace {

using Group = std::vector<std::string>;
constexpr size_t kLargestFamily = 2000;

// Spells "a..e", "1..5" or "1..9..2". The bounds alone give the direction, so the step's sign is
// dropped: "5..1..2" gives 5, 3, 1.
Group spellRange(const std::vector<std::string>& bounds) {
    // The mask keeps a negative char away from isalpha, which accepts only unsigned char values
    // and EOF.
    const bool letters = bounds[0].size() == 1 && bounds[1].size() == 1 && std::isalpha(bounds[0][0] & 0xff);
    const int first = letters ? bounds[0][0] : static_cast<int>(parseNumber(bounds[0]));
    const int last = letters ? bounds[1][0] : static_cast<int>(parseNumber(bounds[1]));
    const int step = bounds.size() > 2 ? std::abs(static_cast<int>(parseNumber(bounds[2]))) : 1;
    // The test for a zero step comes first, as it guards the division after it.
    if (step == 0 || static_cast<size_t>(std::abs(last - first) / step) > kLargestFamily) {
        throw std::runtime_error("a range is endless or too long");
    }
    // A leading zero on the first bound sets the width: "08..10" gives 08, 09, 10.
    const size_t width = bounds[0].starts_with('0') ? bounds[0].size() : 0;
    Group group;
    for (int i = 0; i <= std::abs(last - first); i += step) {
        const int value = first < last ? first + i : first - i;
        const std::string text = letters ? std::string(1, static_cast<char>(value)) : std::to_string(value);
        group.push_back(std::string(width - std::min(width, text.size()), '0') + text);
    }
    return group;
}

// Replaces each group in `text` by what `choose` picks from it. Braces round anything else stay.
template <typename Choose>
std::string replaceGroups(const std::string& text, Choose choose) {
    return replaceBraces(text, [&](const std::string& inside) -> std::string {
        // Bars are tried before commas, so the choices in "a,b|c" are "a,b" and "c".
        if (inside.find('|') != std::string::npos) return choose(split(inside, "|"));
        if (inside.find(',') != std::string::npos) return choose(split(inside, ","));
        if (inside.find("..") != std::string::npos) return choose(spellRange(split(inside, "..")));
        return "{" + inside + "}";
    });
}

std::vector<Token> spellMember(std::vector<Token> line, const std::vector<Group>& groups,
                               const std::vector<size_t>& choice) {
    size_t next = 0;
    // `next` pairs each group of the name with its own choice by position.
    line[0].value = replaceGroups(line[0].value, [&](const Group& group) { return group[choice[next++]]; });
    const auto inStep = [&](const Group& group) {
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].size() == group.size()) return group[choice[i]];
        }
        throw std::runtime_error("the name has no group of " + std::to_string(group.size()) + " to keep step with");
    };
    for (auto token = line.begin() + 1; token != line.end(); ++token) {
        if (token->literal) continue;
        token->value = replaceGroups(token->value, inStep);
        for (size_t i = 0; i < groups.size(); ++i) {
            // Runs after the groups are settled, so a `$1` inside a chosen piece is filled in as
            // well.
            token->value = replaceAll(token->value, "$" + std::to_string(i + 1), groups[i][choice[i]]);
        }
    }
    return line;
}

}  // namespace

std::vector<std::vector<Token>> expandFamily(const std::vector<Token>& line) {
    auto pattern = line;
    // The double star has to go first, or each of its stars would become a group of its own.
    pattern[0].value =
        replaceAll(replaceAll(line[0].value, "**", "{normal,pressed,disabled}"), "*", "{normal,pressed}");

    std::vector<Group> groups;
    size_t count = 1;
    // Called only to collect the groups; the text it returns is dropped.
    replaceGroups(pattern[0].value, [&](const Group& group) {
        groups.push_back(group);
        count *= group.size();
        if (count > kLargestFamily) throw std::runtime_error("the family is too large");
        return std::string();
    });

    std::vector<std::vector<Token>> members;
    for (size_t index = 0; index < count; ++index) {
        std::vector<size_t> choice(groups.size());
        // Reads `index` as a number whose digits are the choices, the last group turning fastest.
        // For {a,b}{1,2,3}, index 4 gives 4 % 3 = 1, then 4 / 3 = 1, which is "b2".
        for (size_t i = groups.size(), rest = index; i-- > 0; rest /= groups[i].size()) {
            choice[i] = rest % groups[i].size();
        }
        members.push_back(spellMember(pattern, groups, choice));
    }
    return members;
}

}  // namespace qm::art
