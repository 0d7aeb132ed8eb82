#include "platform/QuillUtils.h"

#include "platform/host/HostMethods.h"

namespace qm {

void QuillUtils::chooseAvatar(PictureSource source) {
    callHost(host::pictures::kChooseAvatar, {static_cast<int>(source)});
}

}  // namespace qm
