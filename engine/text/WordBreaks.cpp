#include "engine/text/WordBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

namespace qm {
namespace {

constexpr std::u32string_view kNeverStartsLine = U",.;:!?%)]}，。、；：！？）》〉」』】”’…～~";
constexpr std::u32string_view kNeverEndsLine = U"([{（《〈「『【“‘";

enum class Unit { Word, Character };

// Making one loads its rules and dictionaries; each thread keeps its own, as an iterator holds the text it walks.
icu::BreakIterator* iteratorOf(Unit unit) {
    const auto make = [](Unit kind) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& root = icu::Locale::getRoot();
        std::unique_ptr<icu::BreakIterator> made(kind == Unit::Word
                                                     ? icu::BreakIterator::createWordInstance(root, status)
                                                     : icu::BreakIterator::createCharacterInstance(root, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    };
    thread_local const std::unique_ptr<icu::BreakIterator> words = make(Unit::Word);
    thread_local const std::unique_ptr<icu::BreakIterator> characters = make(Unit::Character);
    return unit == Unit::Word ? words.get() : characters.get();
}

std::vector<bool> boundaries(std::u32string_view text, Unit unit) {
    std::vector<bool> found(text.size() + 1, unit == Unit::Character);
    found.front() = found.back() = true;
    icu::BreakIterator* iterator = iteratorOf(unit);
    if (!iterator || text.size() < 2) return found;
    found.assign(text.size() + 1, false);
    found.front() = found.back() = true;

    // The iterator counts in UTF-16 units; `pointAt` leads each unit back to its code point.
    icu::UnicodeString units;
    std::vector<std::size_t> pointAt;
    pointAt.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        units.append(static_cast<UChar32>(text[i]));
        pointAt.resize(static_cast<std::size_t>(units.length()), i);
    }
    pointAt.push_back(text.size());
    iterator->setText(units);
    for (std::int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        const auto index = static_cast<std::size_t>(at);
        // A boundary inside a surrogate pair cannot happen with valid text; it is not one between code points.
        if (index < pointAt.size() && (index == 0 || pointAt[index] != pointAt[index - 1]))
            found[pointAt[index]] = true;
    }
    // Not left holding the text, which goes now: an empty one that outlives every thread's iterator.
    static const icu::UnicodeString nothing;
    iterator->setText(nothing);
    return found;
}

}  // namespace

std::vector<bool> wordBoundaries(std::u32string_view text) {
    return boundaries(text, Unit::Word);
}

std::vector<bool> characterBoundaries(std::u32string_view text) {
    return boundaries(text, Unit::Character);
}

bool isMark(char32_t code) {
    return (code >= 0x300 && code <= 0x36F) || (code >= 0x20D0 && code <= 0x20FF);
}

bool neverStartsLine(char32_t code) {
    return kNeverStartsLine.find(code) != std::u32string_view::npos;
}

bool neverEndsLine(char32_t code) {
    return kNeverEndsLine.find(code) != std::u32string_view::npos;
}

bool mayBreakBetween(char32_t before, char32_t after) {
    constexpr char32_t kFirstIdeographic = 0x2E80;
    if (after == ' ' || isMark(after) || neverStartsLine(after) || neverEndsLine(before)) return false;
    return before == ' ' || before >= kFirstIdeographic || after >= kFirstIdeographic;
}

std::vector<bool> breaksBetweenWords(std::u32string_view text) {
    std::vector<bool> breaks = wordBoundaries(text);
    breaks.front() = breaks.back() = false;
    for (std::size_t i = 1; i < text.size(); ++i) breaks[i] = breaks[i] && mayBreakBetween(text[i - 1], text[i]);
    return breaks;
}

}  // namespace qm
