/*
 * Keeps destroy functions in order of creation and runs them from the back, popping each before
 * its call, so a singleton made by a destructor is destroyed too.
 */
#include "engine/core/Singleton.h"

#include <vector>

namespace qm {
namespace {

std::vector<void (*)()>& destroyers() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

void detail::rememberSingleton(void (*destroy)()) {
    std::erase(destroyers(), destroy);
    destroyers().push_back(destroy);
}

void destroyAllSingletons() {
    while (!destroyers().empty()) {
        const auto destroy = destroyers().back();
        destroyers().pop_back();
        destroy();
    }
}

}  // namespace qm
