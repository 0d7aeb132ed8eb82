#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "demo/service/Fault.h"
#include "demo/service/Request.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace qm::demo {

struct Response {
    int status = 200;
    std::string body = {};
    std::string contentType = "application/json";
    std::string setCookie = {};  // "name=value"
};

// HTTP on loopback, with ranges and faults. The only part of the service that knows cpp-httplib.
class HttpServer {
public:
    // Both run on the server's threads. `observe` also sees the requests that a fault swallows.
    HttpServer(std::function<void(const Request&)> observe, std::function<Response(const Request&)> handle);
    ~HttpServer();

    // Takes any free port when `preferredPort` is 0 or in use. Nothing is served before serve().
    bool bind(int preferredPort);
    void serve();
    void stop();
    bool isRunning() const { return server_ != nullptr; }
    int port() const { return port_; }

    void addFault(Fault fault);
    void clearFaults();
    // How often clearFaults has released what the faults held back.
    int releases();

private:
    // A fault that hit a request, and how often held requests had been released by then.
    struct Hit {
        Fault fault;
        int releases;
    };

    void answer(const httplib::Request& raw, const std::string& form, httplib::Response& out);
    void sendPartly(Response response, const Hit& hit, httplib::Response& out);
    std::optional<Hit> takeFault(const Request& request);
    void waitForRelease(const Hit& hit, int milliseconds);

    std::function<void(const Request&)> observe_;
    std::function<Response(const Request&)> handle_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;

    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<Fault> faults_;
    int releases_ = 0;
    bool stopping_ = false;
};

}  // namespace qm::demo
