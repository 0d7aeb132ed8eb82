/*
 * Leaves the two blocked signals pending and takes them by polling instead of a handler.
 */
#include "hosts/desktop/EndSignals.h"

#include <pthread.h>

#include <csignal>
#include <ctime>

namespace qm {
namespace {

sigset_t endSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

void holdEndSignals() {
    const sigset_t signals = endSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool endSignalArrived() {
    const sigset_t signals = endSignals();
    // A zero timeout returns at once, with -1 when neither is pending.
    const timespec now{};
    return sigtimedwait(&signals, nullptr, &now) > 0;
}

}  // namespace qm
