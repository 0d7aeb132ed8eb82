#pragma once

#include <memory>

#include "engine/shell/Application.h"

namespace qm {

/// The application: it sets up the screen, joins the folders together and starts the first scene.
class AppShell : public Application {
public:
    /// What a host calls its window.
    static constexpr const char* kTitle = "Quillmoor";

    GlAttributes glAttributes() const override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};

/// The library's start entry. The host keeps the application for as long as it runs.
std::unique_ptr<Application> createApplication();

}  // namespace qm
