/*
 * Turns single-quoted text into JSON, so no value may itself contain an apostrophe, and builds
 * parsers that differ only in line width.
 */
#pragma once

#include <algorithm>

#include "question/Question.h"

namespace qm::test {

// JSON text with ' for ".
inline Json json(std::string text) {
    std::ranges::replace(text, '\'', '"');
    return Json::tryParse(text).value();
}

inline RefPtr<object::Parser> boardParser(float maxWidth = 1600) {
    return object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, maxWidth);
}

}  // namespace qm::test
