/*
 * Deletes an object when its last reference goes, through Ref's virtual destructor.
 */
#include "engine/core/Ref.h"

namespace qm {

void Ref::release() const {
    if (--references_ == 0) delete this;
}

}  // namespace qm
