#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A picture fetched through the download cache once it is on stage. A tap enlarges it, or retries a failed download.
class OImage : public OObject {
public:
    enum class State { NotStarted = 0, Loading = 1, Loaded = 2, Failed = 3 };

    // Null without a "src".
    static RefPtr<OImage> fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OImage(const Json& value, Parser* parser, StyleFlags flags);

    // It asks for a line of its own after the text.
    bool isFloating() const { return floating_; }
    State state() const { return state_; }
    void loadImage();

    void onEnter() override;
    void compose() override;

private:
    Size withinMaxWidth(Size size) const;
    void onDownloaded(bool ok, const std::string& path);
    void showPicture(RefPtr<Node> picture);
    void showRetryMark();
    void onClick();

    std::string url_;
    bool floating_;
    Size declaredSize_;  // empty when the picture decides
    State state_ = State::NotStarted;
    Node* picture_ = nullptr;
};

}  // namespace qm::object
