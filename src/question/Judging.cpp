/*
 * Decides whether a pupil's answer matches the solution. compareAnswer() sends a fraction to
 * compareFraction() as a whole and takes other types value by value through compareValue(), which
 * picks a comparison of numbers, terms or plain text. Numbers are read into a Quantity, so that a
 * unit can be judged apart from its number. Whatever cannot be read or has an unknown type counts
 * as a wrong answer.
 */
#include "question/Judging.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "base/Text.h"
#include "question/text/TextTools.h"

namespace qm::object {

namespace {

bool isDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

std::string withoutSpaces(std::string_view text) {
    return replaceAll(std::string(text), " ", "");
}

// Empty for a value that is neither a string nor a number.
std::string textOf(const Json& value) {
    return value.isString() || value.isNumber() ? value.GetContentString() : "";
}

// The decimal number at the front of a text, and what follows it without its spaces.
struct Quantity {
    double number = 0;
    std::string suffix;
};

std::optional<Quantity> readQuantity(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // The sign is taken off by hand because from_chars accepts no plus. This check then refuses a
    // second sign, and words such as "inf" that from_chars would read as numbers. "-3.5 cm"
    // becomes -3.5 with the suffix "cm".
    if (text.empty() || !(isDigit(text[0]) || text[0] == '.')) return std::nullopt;

    double number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc{}) return std::nullopt;
    return Quantity{negative ? -number : number, withoutSpaces({rest, end})};
}

bool compareNumbers(std::string_view expectedText, std::string_view givenText) {
    const auto expected = readQuantity(expectedText);
    const auto given = readQuantity(givenText);
    if (!expected || !given || expected->number != given->number) return false;
    // A zero counts only if both texts begin with a digit, so "-0" does not match "0".
    if (given->number == 0 && !(isDigit(expectedText[0]) && isDigit(givenText[0]))) return false;
    // For an expected "5cm", both "5" and "5 cm" are right and "5kg" is wrong; for an expected
    // "5", "5cm" is wrong.
    return given->suffix.empty() || given->suffix == expected->suffix;
}

std::string withAsciiPoint(std::string text) {
    str_replace("　", "", text);
    str_replace("。", ".", text);
    return str_replace("．", ".", text);
}

// The terms of a sum in sorted order, each with its minus sign.
std::vector<std::string> parseFormula(std::string_view text) {
    // "a-b+c" gives "-b", "a", "c". A leading sign leaves an empty first term, which is erased
    // below so that "+a" equals "a".
    std::vector<std::string> terms(1);
    for (const char byte : text) {
        if (byte == '+' || byte == '-') terms.emplace_back();
        if (byte != '+') terms.back() += byte;
    }
    std::erase(terms, "");
    std::ranges::sort(terms);
    return terms;
}

bool looksLikeFormula(std::string_view text) {
    // True for "x" or "3+4", false for "12" or for purely Chinese text. The byte is unsigned so
    // that UTF-8 bytes from 0x80 up are not taken as negative.
    return std::ranges::any_of(
        text, [](unsigned char byte) { return byte > ' ' && byte < 0x80 && !isDigit(static_cast<char>(byte)); });
}

bool compareValue(const Json& expectedValue, const Json& givenValue, std::string_view type) {
    const std::string expected = textOf(expectedValue);
    const std::string given = textOf(givenValue);
    if (expected.empty() || given.empty()) return false;

    if (type == "richtext" || (type == "string" && looksLikeFormula(expected))) {
        return parseFormula(withoutSpaces(expected)) == parseFormula(given);
    }
    if (type == "string") return withoutSpaces(expected) == given;
    if (type == "integer") return compareNumbers(withoutSpaces(expected), given);
    if (type == "numeric" || type == "float") return compareNumbers(withAsciiPoint(expected), given);
    // With equal lengths, a match at position 0 covers the whole text.
    return type == "bool" && expected.size() == given.size() && strpos(expected, given, true) == 0;
}

// A part without a number, such as "π", is one of itself.
Quantity readFractionPart(const Json& part) {
    const std::string text = textOf(part);
    return readQuantity(text).value_or(Quantity{1, withoutSpaces(text)});
}

bool compareFraction(const Json& expectedParts, const Json& givenParts, unsigned flags) {
    const std::size_t count = expectedParts.elements().size();
    if (count < 2 || givenParts.elements().size() != count) return false;

    std::vector<double> expected;
    std::vector<double> given;
    for (std::size_t i = 0; i < count; ++i) {
        const Quantity wanted = readFractionPart(expectedParts[i]);
        const Quantity typed = readFractionPart(givenParts[i]);
        // The blank check is needed because readFractionPart() turns an empty part into 1, which
        // would let a missing numerator pass for a 1.
        if (withoutSpaces(textOf(givenParts[i])).empty() || typed.suffix != wanted.suffix) return false;
        expected.push_back(wanted.number);
        given.push_back(typed.number);
    }
    if (expected[1] == 0 || given[1] == 0) return false;
    if (!(flags & kAcceptEquivalentFractions)) return expected == given;
    // Cross multiplication avoids the rounding of a division: 2/4 against 1/2 compares 2 * 2 with
    // 1 * 4. An integer part still has to be equal, so 3/2 does not stand for 1 1/2.
    return given[0] * expected[1] == expected[0] * given[1] &&
           std::equal(expected.begin() + 2, expected.end(), given.begin() + 2);
}

// A single value is a list of one.
std::span<const Json> asList(const Json& value) {
    // The span refers to the value itself without copying, so the value has to outlive it.
    return value.isArray() ? value.elements() : std::span(&value, 1);
}

}  // namespace

bool compareAnswer(const Json& item, const Json& answer, unsigned flags) {
    if (!item["type"].isString() || !item.has("value")) return false;
    const std::string_view type = item["type"].view();
    if (type == "fraction") return compareFraction(item["value"], answer, flags);
    // The lists have to be equally long and in the same order; a missing or extra value makes the
    // whole answer wrong.
    return std::ranges::equal(asList(item["value"]), asList(answer), [type](const Json& expected, const Json& given) {
        return compareValue(expected, given, type);
    });
}

}  // namespace qm::object
