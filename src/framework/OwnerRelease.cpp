#include "framework/OwnerRelease.h"

namespace qm {

OwnerRelease::Membership::Membership(Stage stage, Release release)
    : release_(std::make_shared<Release>(std::move(release))) {
    auto& members = OwnerRelease::getInstance()->members_;
    std::erase_if(members, [](const auto& member) { return member.second.expired(); });
    members.emplace(stage, release_);
}

void OwnerRelease::release(const void* owner) {
    if (!owner) return;
    // A copy, because a service may create another one while it is told.
    for (const auto members = members_; const auto& [stage, member] : members) {
        if (const auto release = member.lock()) (*release)(owner);
    }
}

}  // namespace qm
