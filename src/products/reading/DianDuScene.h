#pragma once

#include "framework/VScene.h"

namespace qm {

class Label;
class ProgressTimer;

/// The way into a point-reading book: downloads it unless it is on the device, then gives way to DianduPlayScene.
/// Intent: "product_id".
class DianDuScene : public VScene {
public:
    static RefPtr<DianDuScene> create() { return makeRef<DianDuScene>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;
    void willDiscover(const Json& data) override;

private:
    int productId() const { return intent["product_id"].asInt(); }
    const Json& record() const;
    void addNoticeBox();
    void doDownload();
    void showProgress();
    void offerRetry();
    void openBook();
    void leave(const char* action);

    Label* noticeLabel_ = nullptr;
    Label* sizeLabel_ = nullptr;
    ProgressTimer* bar_ = nullptr;
};

}  // namespace qm
