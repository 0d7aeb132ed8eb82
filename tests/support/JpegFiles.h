#pragma once

#include <cstddef>
#include <string>

// JPEG files as cameras, phones and editors write them, made on the spot.
namespace qm::test {

struct JpegShape {
    int width = 0;
    int height = 0;
    bool progressive = false;
    // Colour at full resolution (4:4:4), or at half in each direction (4:2:0) as cameras sample it.
    bool fullColour = false;
    // With the fine grain of a camera's photo, coded in some bytes a pixel as a phone's; else one grey, coded in
    // almost none.
    bool grain = true;
    int seed = 0;
};

// Streamed row by row, so that a picture of hundreds of megapixels costs only its file.
std::string makeJpeg(const JpegShape& shape);

// The file with `segments` (whole, markers and lengths included) after its start and its JFIF segment, where
// exiftool and the editors put theirs.
std::string withSegments(const std::string& jpeg, const std::string& segments);
// The EXIF segment of a camera: its orientation tag, in either byte order, and a make beside it.
std::string exifSegment(int orientation, bool littleEndian = true);
// A colour profile of `bytes`, cut into as many segments as it takes, as a print profile is carried.
std::string profileSegments(std::size_t bytes);
// An editor's XMP packet of about `bytes`.
std::string xmpSegment(std::size_t bytes);

// A progressive JPEG of one grey whose first scans are followed by scans of the first AC band of its luminance, each
// of which codes nothing but a run of empty blocks, repeated until the file has some `bytes`: every one of them makes
// the decoder walk every block, for a few bytes of file.
std::string emptyScansJpeg(int width, int height, std::size_t bytes);

}  // namespace qm::test
