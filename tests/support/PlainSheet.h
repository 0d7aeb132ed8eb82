/*
 * Writes the smallest sheet a test can name a frame from: an 8 by 8 image and, beside it, a
 * property list whose single frame starts at 0, 0 and covers the whole image.
 */
#pragma once

#include <fstream>
#include <string>

#include "engine/render/Image.h"

namespace qm::test {

// Writes PATH.png and PATH.plist: a sheet with one small frame.
inline void writePlainSheet(const std::string& path, const std::string& frame) {
    Image(8, 8).saveToFile(path + ".png");
    // The frame's name goes in unescaped, so it must hold no `&` or `<`.
    std::ofstream(path + ".plist") << "<plist><dict><key>frames</key><dict><key>" << frame << "</key><dict>"
                                   << "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                                   << "<key>width</key><integer>8</integer><key>height</key><integer>8</integer>"
                                   << "</dict></dict></dict></plist>";
}

}  // namespace qm::test
