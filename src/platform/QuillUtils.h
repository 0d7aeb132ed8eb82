#pragma once

#include "engine/core/Singleton.h"

namespace qm {

enum class PictureSource { Album = 1, Camera = 2 };

/// The host's picture chooser.
class QuillUtils : public Singleton<QuillUtils> {
public:
    /// The answer comes as the event "choose_avatar" {"code": 0 for success, "extra": the path}.
    static void chooseAvatar(PictureSource source);
};

}  // namespace qm
