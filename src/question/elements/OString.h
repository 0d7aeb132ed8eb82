#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "question/elements/OObject.h"

namespace qm::object {

// A run of text in one font.
class OString : public OObject {
public:
    static Element create(std::string_view text, Parser* parser, StyleFlags flags);
    // Shows nothing until `addLabel`.
    OString(std::string_view text, Parser* parser, StyleFlags flags);
    // A part of another run's text, which it shares rather than copies.
    OString(std::shared_ptr<const std::string> whole, std::string_view text, Parser* parser, StyleFlags flags);

    std::string_view text() const { return text_; }

    // Cuts by estimated widths; only the pieces are measured.
    Pieces breakObject(float width, bool force) override;
    std::string toString() const override;

private:
    void addLabel();
    void addDots(float y);
    Element createTail(std::string_view text) const;

    std::shared_ptr<const std::string> whole_;
    std::string_view text_;  // within `whole_`
};

}  // namespace qm::object
