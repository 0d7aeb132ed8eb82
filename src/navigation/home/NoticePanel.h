#pragma once

#include "framework/VPanel.h"

namespace qm {

class VDotPageNo;
class VPageLayout;

// A notice from the remote configuration: pictures or a web page in the large frame, or a reminder box.
// Intent: "data" (the notice), "scene_type" ("remind" for the box).
// A tap that asks for a jump closes the panel with {"navi_to", "navi_target", "navi_data"} for the scene below.
class NoticePanel : public VPanel {
public:
    static RefPtr<NoticePanel> create() { return makeRef<NoticePanel>(); }

    // While `owner` is listening, the waiting or arriving "notice" or "remind" message opens a panel.
    static void listenForNotices(const void* owner);
    static void listenForReminders(const void* owner);

    // Performs the target of the item with that id.
    void adClick(int id);

protected:
    void willEnter() override;
    void willExit() override;

private:
    const Json& notice() const { return intent["data"]; }
    bool isReminder() const { return intent["scene_type"] == "remind"; }

    Node* addFrame();
    void addPicture(Node* parent, const Json& item, Vec2 position);
    void addSlideshow(Node* frame);
    void showSlide(VPageLayout* pager, VDotPageNo* dots, int page, int count);

    void remindWillEnter();
    // Counts this showing; false when the reminder has been shown often enough.
    bool countShowing();
    void addReminderText();

    const Json& clickedItem(int id) const;
    void requestJump(const Json& target, const Json& targetData);
};

// While `owner` is listening, an offer of a newer version opens its dialog. One for Wi-Fi only waits for Wi-Fi.
void listenForUpdateOffers(const void* owner);

}  // namespace qm
