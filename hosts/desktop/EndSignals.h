#pragma once

namespace qm {

/// SIGTERM and SIGINT end the program as closing its window does. A thread starts with the signals of the one that
/// made it blocked, and glibc blocks every signal in a thread while it starts one, so that a signal sent then lands
/// on some other thread: on a worker, which may never take it. So both are blocked from the first, in the main thread
/// before any other starts, and thus in every thread of the program, ours and the libraries' alike; the main thread
/// asks for them between frames.
void holdEndSignals();

/// True once SIGTERM or SIGINT has been sent; takes it. Called on the main thread.
bool endSignalArrived();

}  // namespace qm
