#pragma once

#include "base/Json.h"
#include "ui/overlays/VPopupLayer.h"

namespace qm {

// The dialog that answers the back key on the last scene with one of the service's reminders. It lies on the sky
// layer and does not hold back the second press that ends the app.
class ExitReminder : public VPopupLayer {
public:
    // Fetches the reminders and answers "back_exit" for as long as `owner` is listening.
    static void listen(const void* owner);

    // The reminder on which a roll of 1 to 100 falls, which counts as shown; null when it falls on none. Reminders
    // that have reached a limit take no share of the roll.
    static const Json& pick(const Json& reminders, int roll);

    explicit ExitReminder(Json reminder);

private:
    void addPicture();
    void showMessage(const std::string& html);
    void onClick();

    Json reminder_;
    Node* box_;
};

}  // namespace qm
