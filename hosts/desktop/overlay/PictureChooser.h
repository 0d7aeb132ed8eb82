#pragma once

#include <filesystem>
#include <memory>

#include "platform/QuillUtils.h"

namespace qm {

/// Lets the user pick a JPEG or PNG file and reports it to the app. It starts in the folder that it showed last,
/// while that is there, else in the user's pictures folder. There is no camera, so asking for one also leads to the
/// files. Cancelling reports nothing.
class PictureChooser {
public:
    void choose(PictureSource source);

private:
    // Shared with the prompts, which may outlive the chooser.
    std::shared_ptr<std::filesystem::path> lastFolder_ = std::make_shared<std::filesystem::path>();
};

}  // namespace qm
