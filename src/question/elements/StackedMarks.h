#pragma once

#include "question/elements/OVerticalMark.h"

namespace qm::object {

// The family of OVerticalMark. Its members differ only in how they build the four parts from their JSON.

// A large sigma between "upper" and "lower", before "variable".
struct OSum : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// "lim" between "upper" and "lower", before "function".
struct OLimit : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// An arc over the value.
struct OArc : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// An arrow over the value.
struct OVector : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// A reaction arrow between the conditions "top" and "bottom".
struct OArrow : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// A long equals sign between the conditions "top" and "bottom".
struct OEqualMark : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// The two arrows of a reversible reaction between the conditions "top" and "bottom".
struct OChemequation : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// An equals sign under the value: "parallel and equal".
struct OParallelequal : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// The valence "top" over the element symbol "bottom".
struct OValence : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

// A brace under "top", with the note "bottom" beneath it.
struct OUnderBrace : OVerticalMark {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

}  // namespace qm::object
