#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/Singleton.h"

namespace qm {

/// The ordered list of services that forget an owner pointer when its screen finishes.
///
/// A service joins for as long as it lives by holding a Membership:
///
///     OwnerRelease::Membership ownerRelease_{OwnerRelease::Stage::Requests,
///                                            [this](const void* owner) { removeTask(owner); }};
class OwnerRelease : public Singleton<OwnerRelease> {
public:
    using Release = std::function<void(const void* owner)>;

    /// The order in which the services are told.
    enum class Stage { Requests, Client, Events, Messages, Textures, Files, InnerFiles };

    class Membership {
    public:
        Membership(Stage stage, Release release);
        Membership(const Membership&) = delete;
        Membership& operator=(const Membership&) = delete;

    private:
        std::shared_ptr<Release> release_;
    };

    /// Drops every registration of the owner. Screens need not call it; any other owner does, before it dies.
    void release(const void* owner);

private:
    std::multimap<Stage, std::weak_ptr<Release>> members_;
};

}  // namespace qm
