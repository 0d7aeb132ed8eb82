#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

class Label;
class VButton;

// One chapter of the mistake book: its count, its two accuracies and its two buttons. Placed by its centre.
class MistakeRow : public Node {
public:
    static constexpr float kPitch = 130;

    static RefPtr<MistakeRow> create(const Json& category) { return makeRef<MistakeRow>(category); }
    explicit MistakeRow(const Json& category);

    static std::string nameFor(int categoryId);

    // Without mistakes the buttons go.
    void setMistakes(int count);

    VButton* browseButton() const { return browse_; }
    VButton* trainButton() const { return train_; }

private:
    void addAccuracy(const char* caption, int percent, const char* barFrame, Color color, float y);

    Label* count_ = nullptr;
    VButton* browse_ = nullptr;
    VButton* train_ = nullptr;
};

}  // namespace qm
