#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm {

/// The desktop's flight mode. While it lives, every connection that the process opens through libcurl or FFmpeg
/// goes by way of a proxy on a loopback port that this holds and takes nobody on, so each request fails at once
/// as it does on a phone without a network. The demo service, in the same process, goes on listening.
class NetworkCut {
public:
    NetworkCut();
    ~NetworkCut();
    NetworkCut(const NetworkCut&) = delete;
    NetworkCut& operator=(const NetworkCut&) = delete;

private:
    int socket_ = -1;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace qm
