#pragma once

#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/render/Image.h"
#include "tests/fuzz/Mutator.h"

// Spoilings that keep a file's frame whole (an archive's headers, a document's nesting, a picture's chunks), so that
// what they change reaches the parser behind the frame, and amplifications of what the frame holds.
namespace qm::test {

struct ZipPart {
    std::string name;
    std::string bytes;
    bool deflated = true;
};
using ZipParts = std::vector<ZipPart>;

// An archive whose local headers, central directory, CRCs and sizes all agree with its entries.
std::string packZip(const ZipParts& parts);
// Entries' contents or names spoilt, entries copied, dropped, or stored rather than deflated.
ZipParts mutateZip(ZipParts parts, Mutator& mutator, const std::vector<std::string>& others);
// An entry copied under names of its own, or its content a piece repeated; one of the two perhaps already made
// large, and the other growing. A folder entry may be copied under paths of many levels each.
Amplified amplifyZip(const ZipParts& parts, Mutator& mutator);

// A well-formed document with elements copied, nested or dropped, and attributes or text spoilt.
std::string mutateXml(const std::string& xml, Mutator& mutator, const std::vector<std::string>& others);
// One of its elements, whole, repeated beside itself.
Amplified amplifyXml(const std::string& xml, Mutator& mutator);

// A GIF whose frames are reordered, repeated, moved, timed anew or disposed of otherwise, or whose pixels or
// colours are spoilt, written again whole.
std::string mutateGif(const std::string& gif, Mutator& mutator);
// The canvas made larger, with its frames or alone, or a frame repeated.
Amplified amplifyGif(const std::string& gif, Mutator& mutator);
// A movie of three frames made from a picture, with a palette of 256 colours: the whole picture, then a corner of it
// shown over it and taken away again, then a corner with its background erased.
std::string gifOf(const Image& picture);

// A JSON document with a run of one or two elements of one of its arrays repeated, each copy perhaps with one of its
// numbers or texts numbered (a distinct type, a changed id), or with a member of one of its objects copied under
// numbered names: so a reply with many items or an item with many members, a style or a script with many nodes.
// Three times in four, one of the containers held under a `favoured` name, when there is one; always, when the kind of
// copies is given, one of those of that kind. With `numberedAt`, each copied element has that field numbered.
struct JsonGrowth {
    enum class Copies { Either, Elements, Members };
    std::vector<std::string> favoured;
    Copies copies = Copies::Either;
    std::string numberedAt;
};
Amplified amplifyJson(const std::string& text, Mutator& mutator, const JsonGrowth& growth = {});

// A style file with a label of a placeholder repeated, and a template that builds it with a parameter that grows
// alike: what the style expands to grows as the square of its size.
Amplified amplifyPlaceholders(const std::string& style, Mutator& mutator);
// A style with a chain of as many templates as a label at its end has placeholders, fifty for each template: the
// depth and the placeholders grow together.
Amplified amplifyTemplateChain(const std::string& style, Mutator& mutator);

// A picture (PNG, JPEG, WebP or BMP) whose declared sides are made larger, with the header's checks kept right.
Amplified amplifyPicture(const std::string& picture, Mutator& mutator);

}  // namespace qm::test
