#pragma once

#include "platform/QuillUtils.h"

namespace qm {

/// Lets the user pick a JPEG or PNG file, starting in their pictures folder, and reports it to the
/// app. There is no camera, so asking for one also leads to the files. Cancelling reports nothing.
void choosePicture(PictureSource source);

}  // namespace qm
