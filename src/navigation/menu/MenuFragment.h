#pragma once

#include <functional>

#include "framework/VFragment.h"

namespace qm {

class ExtraMenu;
class MenuRow;
class MessageDisplayPanel;
class NewsTicker;
class ProfileBar;
class VBubbleButton;

// The overlay of the main screens: profile bar, clan and back buttons, the menus, the float buttons and the ticker.
// Intent: "mode". Its host adds it in willEnter:
//     MenuFragment::addTo(this, MenuFragment::Mode::NoFloatButtons)->flyIn();
//
// Screens that hand out rewards steer the bar's numbers by event: "menu_lock_change" holds them, "menu_award"
// {"coins", "gems", "stars", "exps"} rolls them up, and "menu_unlock_change" lets them follow the profile again.
class MenuFragment : public VFragment {
public:
    enum class Mode {
        Full = 0,
        NoFloatButtons = 1,  // no red envelope, mail button or realtime messages
        BarOnly = 2,         // nor the clan and menu buttons
    };

    // Adds a menu whose back button finishes the host.
    static MenuFragment* addTo(VScene* host, Mode mode, int z = 0);

    // The entrance. It may be asked for before the fragment has entered.
    void flyIn();

    std::function<void()> backCallback;

protected:
    void willEnter() override;
    void willExit() override;
    void willDiscover(const Json& data) override;

private:
    Mode mode() const { return static_cast<Mode>(intent["mode"].asInt()); }
    void listen(const std::string& event, std::function<void(const Json&)> callback);

    // The profile bar (MenuFragmentProfile.cpp)
    void addProfileBar();
    void onProfileChanged();
    void resetProfile();
    void award(int coins, int gems, int stars, int exps);

    // Buttons and menus (MenuFragment.cpp)
    void addBackButton();
    void addLoginButton();
    void addThumbUpHints();
    void showThumbUpRemind();
    void addMenus();
    void switchMenu();
    void switchExtraMenu();
    void openMenuEntry(const std::string& entry);
    void openClan();
    void openMessageList();

    // The float buttons (MenuFragmentFloats.cpp)
    void addHongBao();
    void resetHongBaoButton();
    // False while the pupil has not been online long enough.
    bool addHongBaoCountdown(const Json& activity);
    void openHongBao();
    void addEmail();
    void resetEmailButton();
    void hideEmailButton();
    void resortFloatButton();

    // The ticker
    void beginRolling();
    void endRolling();

    ProfileBar* bar_ = nullptr;
    Node* clanButton_ = nullptr;
    Node* menuButton_ = nullptr;
    MenuRow* menuRow_ = nullptr;
    ExtraMenu* extraMenu_ = nullptr;
    VBubbleButton* hongBaoButton_ = nullptr;
    MessageDisplayPanel* messageDisplay_ = nullptr;
    NewsTicker* ticker_ = nullptr;
};

// Whether the top panel is an update dialog that the pupil may not decline.
bool isUpdateForced();

// Opens today's red envelope unasked, in place of the top panel, and notes that it has. It leaves a forced update
// dialog alone, and then answers false.
bool openHongBaoUnasked();

}  // namespace qm
