#include "hosts/desktop/NetworkCut.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "base/Text.h"

namespace qm {
namespace {

// The names by which libcurl and FFmpeg learn of a proxy, and of the hosts that bypass it.
constexpr const char* kProxyVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
constexpr const char* kBypassVariables[] = {"no_proxy", "NO_PROXY"};
// Where nothing listens on any machine, should the process be unable to hold a port of its own.
constexpr int kClosedPort = 1;

// A port of the loopback interface that is bound and never listened on: a connection to it is refused, and no
// other program can take it while the socket is open.
int holdClosedPort(int& port) {
    const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (held < 0 || bind(held, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(held, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (held >= 0) close(held);
        port = kClosedPort;
        return -1;
    }
    port = ntohs(address.sin_port);
    return held;
}

}  // namespace

NetworkCut::NetworkCut() {
    int port = 0;
    socket_ = holdClosedPort(port);
    const std::string proxy = format("http://127.0.0.1:%d", port);
    const auto save = [this](const char* name) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    };
    for (const char* name : kProxyVariables) {
        save(name);
        setenv(name, proxy.c_str(), 1);
    }
    for (const char* name : kBypassVariables) {
        save(name);
        unsetenv(name);
    }
}

NetworkCut::~NetworkCut() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    if (socket_ >= 0) close(socket_);
}

}  // namespace qm
