#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// The leading bytes that tell the kind of every file the app reads, and no fewer.
inline constexpr std::size_t kKindHeadBytes = 12;

// Whether `head`, the leading bytes of a file, are of the kind that the file's name says: a picture, a sound, a
// video or an archive. Within pictures and within sounds any format passes, as their decoders tell the format by
// the bytes and servers do not always name it right. A name of any other kind, or of none, says nothing.
bool holdsTheKindItsNameSays(std::string_view name, std::string_view head);

}  // namespace qm
