#include "hosts/desktop/NetworkCut.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "base/Deployment.h"
#include "base/Text.h"

namespace qm {
namespace {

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

// Hosts may overlap, the next made before the last is gone: the proxy is the latest living cut's, and what it was
// before the first once none is left.
std::vector<const NetworkCut*>& livingCuts() {
    static std::vector<const NetworkCut*> cuts;
    return cuts;
}

std::string& proxyBeforeCuts() {
    static std::string proxy;
    return proxy;
}

}  // namespace

NetworkCut::NetworkCut() {
    int port = 0;
    socket_ = holdClosedPort(port);
    proxy_ = format("http://127.0.0.1:%d", port);
    if (livingCuts().empty()) proxyBeforeCuts() = Deployment::current().proxy;
    livingCuts().push_back(this);
    Deployment::current().proxy = proxy_;
}

NetworkCut::~NetworkCut() {
    std::erase(livingCuts(), this);
    Deployment::current().proxy = livingCuts().empty() ? proxyBeforeCuts() : livingCuts().back()->proxy_;
    if (socket_ >= 0) close(socket_);
}

}  // namespace qm
