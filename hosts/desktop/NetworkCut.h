#pragma once

#include <string>

namespace qm {

/// The desktop's flight mode. While it lives, every transfer that the app starts through libcurl, and every source
/// that the player opens through FFmpeg, goes by way of a proxy on a loopback port that this holds and takes nobody
/// on, so each request fails at once as it does on a phone without a network. The demo service, in the same
/// process, goes on listening. Each transfer is given the proxy as its own option when it is made, on the main
/// thread; the environment, which workers read, is left alone. Made and ended on the main thread.
class NetworkCut {
public:
    NetworkCut();
    ~NetworkCut();
    NetworkCut(const NetworkCut&) = delete;
    NetworkCut& operator=(const NetworkCut&) = delete;

private:
    int socket_ = -1;
    std::string proxy_;
};

}  // namespace qm
