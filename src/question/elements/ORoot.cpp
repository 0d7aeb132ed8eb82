/*
 * Draws a root around a radicand that stays at height 0: the sign follows its height and the bar
 * its width, while the index is placed from the bar.
 */
#include "question/elements/ORoot.h"

#include "question/Parser.h"
#include "question/elements/Glyphs.h"
#include "question/elements/LineNode.h"

namespace qm::object {

Element ORoot::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    const Element index = parser->parseMember(value, "index", raised(flags));
    const Element radicand = parser->parseMember(value, "radicand", flags);
    if (!radicand) return nullptr;
    return makeRef<ORoot>(radicand, index, parser, flags);
}

ORoot::ORoot(Element radicand, Element index, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "root"),
      sign_(adopt(parser->createLabel("√", flags | kSymbolFont))),
      bar_(addRule()),
      radicand_(adopt(radicand)),
      index_(adopt(index)) {
    ORoot::compose();
}

void ORoot::compose() {
    const float signWidth = sign_->width();
    const float top = radicand_->height();
    const float foot = std::min(0.15f * fontSize(), top);
    const float left = 0.08f * fontSize();
    // The box ends a quarter of the bar's thickness beyond signWidth, where the bar starts, so the
    // two overlap. At font size 20 its foot is at 3, or at the radicand's top if that is lower,
    // which keeps the height from going negative.
    fitInk(*sign_, {left, foot, signWidth - left + bar_->height() / 4, top - foot});

    radicand_->setPosition(signWidth, 0);
    bar_->setWidth(radicand_->width());
    bar_->setPosition(signWidth, top - bar_->height() / 2);
    if (index_) {
        // The right edge of the index lies at two thirds of the sign's width, with 70% of its
        // height below the bar's position.
        index_->setAnchor({1, 0.7});
        index_->setPosition(2 * signWidth / 3, bar_->y());
    }
    setExtent({signWidth + radicand_->width(), top + bar_->height() / 2}, radicand_->baseline());
}

}  // namespace qm::object
