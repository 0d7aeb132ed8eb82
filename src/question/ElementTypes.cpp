/*
 * Maps the type names of question JSON to the functions that build the matching objects. Display
 * elements and inputs have separate tables, because their factories differ in signature and in the
 * JSON they receive. Both tables go through the same lookup, which yields null for an unknown
 * name, so a caller has to check before calling the result.
 */
#include "question/ElementTypes.h"

#include "question/Parser.h"
#include "question/elements/OFraction.h"
#include "question/elements/OGrid.h"
#include "question/elements/OMatrix.h"
#include "question/elements/OMerge.h"
#include "question/elements/ONewline.h"
#include "question/elements/ORepeating.h"
#include "question/elements/ORoot.h"
#include "question/elements/OScript.h"
#include "question/elements/OTable.h"
#include "question/elements/OTextBlank.h"
#include "question/elements/RuledElements.h"
#include "question/elements/StackedMarks.h"
#include "question/inputs/OFractionEditor.h"
#include "question/inputs/OMultiSelect.h"
#include "question/inputs/ORichtext.h"
#include "question/inputs/OTof.h"

namespace qm::object {

namespace {

// These types need no class of their own: the value goes back to the parser, which builds whatever
// it holds.
Element plainValue(const Json& value, Parser* parser, StyleFlags flags) {
    return parser->parseObject(value, flags);
}

Element tableOnNewLine(const Json& value, Parser* parser, StyleFlags flags) {
    // The table is built first, so that a failed one gives null instead of a merge holding just a
    // line break.
    const Element table = OTable::fromJson(value, parser, flags);
    if (!table) return nullptr;
    return OMerge::create({ONewline::create(parser, flags), table}, parser, flags);
}

// Names are matched exactly, including case, and the first match wins, so a second entry with the
// same name would have no effect. Two names may share a factory, as "average" and "overline" do.
constexpr std::pair<std::string_view, ElementFactory> kElements[] = {
    {"string", plainValue},
    {"latex", plainValue},
    {"richtext", plainValue},
    {"merge", OMerge::fromJson},
    {"fraction", OFraction::fromJson},
    {"script", OScript::fromJson},
    {"pc", OPc::fromJson},
    {"root", ORoot::fromJson},
    {"average", OAverage::fromJson},
    {"overline", OAverage::fromJson},
    {"underline", OUnderline::fromJson},
    {"strike", OStrike::fromJson},
    {"grid", OGrid::fromJson},
    {"matrix", OMatrix::fromJson},
    {"sum", OSum::fromJson},
    {"limit", OLimit::fromJson},
    {"arc", OArc::fromJson},
    {"vector", OVector::fromJson},
    {"repeating", ORepeating::fromJson},
    {"arrow", OArrow::fromJson},
    {"equalmark", OEqualMark::fromJson},
    {"underbrace", OUnderBrace::fromJson},
    {"valence", OValence::fromJson},
    {"parallelequal", OParallelequal::fromJson},
    {"chemequation", OChemequation::fromJson},
    {"verticalmark", OVerticalMark::fromJson},
    {"table", tableOnNewLine},
    {"text", OTextBlank::fromJson},
};

// "text" and "fraction" are also display types with other factories, so the caller has to know
// which kind of object it holds before choosing a lookup.
constexpr std::pair<std::string_view, InputFactory> kInputs[] = {
    {"select", OSelect::fromJson},           {"text", ORichtext::fromJson}, {"fraction", OFractionEditor::fromJson},
    {"multiselect", OMultiSelect::fromJson}, {"tof", OTof::fromJson},
};

template <class Factory, std::size_t N>
Factory lookUp(const std::pair<std::string_view, Factory> (&table)[N], std::string_view type) {
    for (const auto& [name, factory] : table) {
        if (name == type) return factory;
    }
    return nullptr;
}

}  // namespace

ElementFactory findElementFactory(std::string_view type) {
    return lookUp(kElements, type);
}

InputFactory findInputFactory(std::string_view type) {
    return lookUp(kInputs, type);
}

}  // namespace qm::object
