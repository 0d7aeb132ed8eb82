#pragma once

#include <vector>

#include "framework/VPanel.h"

namespace qm {

class VButton;

/// The choice between the accounts of one phone number, two to a page. It ends as PhoneLoginPanel does.
/// Intent: "users" ({"user_id", "avatar", "nickname", "stars"}), "phone_no", "password" (the digest), "backType" and
/// "reload_tag".
class MultiUserSelectPanel : public VPanel {
public:
    static RefPtr<MultiUserSelectPanel> create() { return makeRef<MultiUserSelectPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void dropDeletedAccount();
    void addAccounts(Node* frame);
    RefPtr<Node> makeRow(const Json& user);
    void select(int userId);
    void askToDelete(int userId);
    void logIn();

    std::vector<VButton*> rows_;
};

}  // namespace qm
