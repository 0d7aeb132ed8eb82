#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// The leading bytes that tell the kind of every file the app reads, and no fewer: an MP3 may begin with up to a
// frame or two of zeros (a frame of 320 kbit/s takes 1,044 bytes) before the first that tells it.
inline constexpr std::size_t kKindHeadBytes = 4096;

// Whether `head`, the leading bytes of a file, are of the kind that the file's name says: a picture, a sound, a
// video or an archive. Within pictures and within sounds any format passes, as their decoders tell the format by
// the bytes and servers do not always name it right. A name of any other kind, or of none, says nothing.
bool holdsTheKindItsNameSays(std::string_view name, std::string_view head);

// The same for a file fetched from `url` into `localPath`: the local name says the kind when it has an extension of
// one, else the path of the URL does, without its query ("a.png?x-oss-process=...", as picture CDNs are asked).
bool holdsTheKindItsNamesSay(std::string_view localPath, std::string_view url, std::string_view head);

}  // namespace qm
