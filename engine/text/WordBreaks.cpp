#include "engine/text/WordBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

namespace qm {
namespace {

// Making one loads its rules and dictionaries; each thread keeps its own, as an iterator holds the text it walks.
icu::BreakIterator* wordIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

}  // namespace

std::vector<bool> wordBoundaries(std::u32string_view text) {
    std::vector<bool> boundaries(text.size() + 1, false);
    boundaries.front() = boundaries.back() = true;
    icu::BreakIterator* iterator = wordIterator();
    if (!iterator || text.size() < 2) return boundaries;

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
        const auto unit = static_cast<std::size_t>(at);
        // A boundary inside a surrogate pair cannot happen with valid text; it is not one between code points.
        if (unit < pointAt.size() && (unit == 0 || pointAt[unit] != pointAt[unit - 1]))
            boundaries[pointAt[unit]] = true;
    }
    // Not left holding the text, which goes now: an empty one that outlives every thread's iterator.
    static const icu::UnicodeString nothing;
    iterator->setText(nothing);
    return boundaries;
}

}  // namespace qm
