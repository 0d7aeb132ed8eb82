#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/QuillUtils.h"

namespace qm {

/// Lets the user pick a JPEG or PNG file and hands its middle square over to the app, as a phone's chooser hands
/// over what the user framed. It starts in the folder that it showed last, while that is there, else in the user's
/// pictures folder. There is no camera, so asking for one also leads to the files. Cancelling reports nothing.
class PictureChooser {
public:
    struct State {
        std::filesystem::path squares;  // where the squares handed over are written
        std::filesystem::path lastFolder = {};
        int handedOver = 0;
    };

    explicit PictureChooser(const std::string& dataDirectory);

    void choose(PictureSource source);
    /// Whether a picture is being made ready to hand over.
    static bool isHandingOver();

private:
    // Shared with the prompts, which may outlive the chooser.
    std::shared_ptr<State> state_;
};

}  // namespace qm
