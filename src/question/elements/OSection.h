#pragma once

#include <functional>

#include "question/elements/OMerge.h"

namespace qm::object {

// Content broken into lines within a maximum width. The content is kept, and the lines are rebuilt from it whenever
// the width or an element's size changes.
class OSection : public OObject {
public:
    // A negative width stands for the parser's. Without content the section is empty.
    static RefPtr<OSection> create(Element content, Parser* parser, StyleFlags flags, float maxWidth = -1);
    OSection(Element content, Parser* parser, StyleFlags flags, float maxWidth);

    void setMaxWidth(float width) { limitSizeWidth(width); }
    // Top first.
    const std::vector<RefPtr<OMerge>>& lines() const { return lines_; }
    // The first line's baseline above the section's bottom; `baseline()` is the last line's own.
    float getFirstBaseLine() const;

    void compose() override;
    void onResize() override;
    void limitSizeWidth(float width) override;
    std::string toString() const override;

    // Something inside has changed size (a blank grew, a picture arrived) and the lines have been rebuilt.
    std::function<void()> resizeCallback;

private:
    void releaseLines();
    void breakIntoLines();
    void stackLines();

    Element content_;
    std::vector<RefPtr<OMerge>> lines_;
    float maxWidth_;
};

}  // namespace qm::object
