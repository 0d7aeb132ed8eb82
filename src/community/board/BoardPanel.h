#pragma once

#include <string>
#include <vector>

#include "framework/VPanel.h"

namespace qm {

enum class Ranking;
struct ClassGroup;

/// The rankings: of the pupil's class, of their clan and of the top players, a tab each.
/// Intent: "target" is the first tab, "class", "clan" (the default) or "top".
class BoardPanel : public VPanel {
public:
    static RefPtr<BoardPanel> create() { return makeRef<BoardPanel>(); }

private:
    enum class ClanView { Rules = -1, Members = 0, FirstShowing = 1 };

    /// What the card above a list says of the pupil. The figures are texts, as they may be "-".
    struct Standing {
        std::string name;
        std::string stars;
        std::string days;
        std::string thumbUps;
        bool ranked = false;
        int rank = 0;
    };

    void willLoad() override;
    void willEnter() override;
    void willExit() override;

    // BoardPanel.cpp
    void addTabs(Node* container);
    void renderTab(const std::string& tab, bool firstShowing);
    /// Empties the tab's layer, but for its title.
    Node* beginTab(const std::string& tab, const char* title);
    void renderTop();
    RefPtr<Node> makeList(const Json& rows, Ranking ranking, Size size);
    void addMemberList(Node* inner, const Json& rows, Ranking ranking, float height);
    void giveThumbUp(int userId, Ranking ranking);
    Node* addStandingCard(Node* inner, const Standing& standing);
    void checkNewThumbup(Node* button);

    // BoardPanelClan.cpp
    void renderClan(ClanView view);
    void addClanSwitch(Node* card, const Json& clan, ClanView next, float wait);
    void addInvitation(Node* inner, Node* card);
    void joinClan();

    // BoardPanelClass.cpp
    void renderClass(int index);
    void addGroupTabs(Node* inner, const std::vector<ClassGroup>& groups, int index);
};

}  // namespace qm
