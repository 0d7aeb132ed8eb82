#include "demo/service/HttpServer.h"

#include <httplib.h>

#include <charconv>
#include <functional>
#include <string>

#include "engine/core/Budgets.h"

namespace qm::demo {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// More than the app's 13 transfers and its media players, since faults can hold every one of them.
constexpr size_t kThreads = 16;
constexpr const char* kPortalPage = "<html><body><h1>Please sign in to this network</h1></body></html>";

std::string decode(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        const char* digits = text.data() + i + 1;
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            plain += static_cast<char>(byte);
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

// The library's own parser sorts by name, but signatures cover the parameters in their order.
std::vector<std::pair<std::string, std::string>> parsePairs(const std::string& text, char separator) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::istringstream stream(text);
    for (std::string pair; std::getline(stream >> std::ws, pair, separator);) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return pairs;
}

Request translate(const httplib::Request& raw, const std::string& form) {
    const size_t mark = raw.target.find('?');
    const std::string query = mark == std::string::npos ? "" : raw.target.substr(mark + 1);
    auto params = parsePairs(query + "&" + form, '&');
    for (auto& param : params) param = {decode(param.first), decode(param.second)};
    // The library has already decoded the headers.
    const auto cookies = parsePairs(raw.get_header_value("Cookie"), ';');
    return {.method = raw.method,
            .path = raw.path,
            .target = raw.target,
            .params = std::move(params),
            .cookies = {cookies.begin(), cookies.end()},
            .userAgent = raw.get_header_value("User-Agent"),
            .range = raw.get_header_value("Range")};
}

bool asksPastTheEnd(const httplib::Request& raw, size_t size) {
    return !raw.ranges.empty() && raw.ranges.front().first >= static_cast<ssize_t>(size);
}

// Chunked, because the library would cut a body of known length down to the requested range.
void sendWhole(std::string body, const std::string& contentType, httplib::Response& out) {
    out.status = 200;
    out.set_chunked_content_provider(contentType, [body = std::move(body)](size_t, httplib::DataSink& sink) {
        sink.os << body;
        sink.done();
        return true;
    });
}

// Names the version of a body, so that a download resumes only the same one.
std::string versionTag(const std::string& body) {
    return "\"" + std::to_string(std::hash<std::string>{}(body)) + "-" + std::to_string(body.size()) + "\"";
}

// A range of another version than the one asked about is no use: the whole body goes instead.
bool wantsAnotherVersion(const httplib::Request& raw, const std::string& tag) {
    return !raw.ranges.empty() && raw.has_header("If-Range") && raw.get_header_value("If-Range") != tag;
}

}  // namespace

HttpServer::HttpServer(std::function<void(const Request&)> observe, std::function<Response(const Request&)> handle)
    : observe_(std::move(observe)), handle_(std::move(handle)) {}

HttpServer::~HttpServer() {
    stop();
}

bool HttpServer::bind(int preferredPort) {
    auto server = std::make_unique<httplib::Server>();
    auto listening = std::make_shared<socket_t>();
    // The default, SO_REUSEPORT, would let two services share one port.
    server->set_socket_options([listening](socket_t socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        *listening = socket;
    });
    server->set_tcp_nodelay(true);
    const bool preferred = preferredPort > 0 && server->bind_to_port(kLoopback, preferredPort);
    const int port = preferred ? preferredPort : server->bind_to_any_port(kLoopback);
    if (port <= 0) return false;
    // The library's backlog of 5 drops connections when the app opens a dozen at once.
    ::listen(*listening, SOMAXCONN);
    port_ = port;
    server_ = std::move(server);
    return true;
}

void HttpServer::serve() {
    server_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", [this](const httplib::Request& raw, httplib::Response& out) { answer(raw, "", out); });
    // Read by hand, as the library refuses a form of more than 8 KiB.
    server_->Post(".*",
                  [this](const httplib::Request& raw, httplib::Response& out, const httplib::ContentReader& read) {
                      std::string form;
                      bool tooLarge = false;
                      const bool complete = read([&](const char* bytes, size_t count) {
                          tooLarge = tooLarge || form.size() + count > budget::kDemoRequestBytes;
                          if (!tooLarge) form.append(bytes, count);
                          return !tooLarge;
                      });
                      // The library may take the rest of the body all the same.
                      if (tooLarge) out.status = 413;
                      if (complete && !tooLarge) answer(raw, form, out);
                  });
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before this would go unnoticed.
    while (!server_->is_running()) std::this_thread::yield();
}

void HttpServer::stop() {
    if (!server_) return;
    const auto setStopping = [this](bool stopping) {
        const std::lock_guard lock(mutex_);
        stopping_ = stopping;
        released_.notify_all();
    };
    server_->stop();
    setStopping(true);
    listener_.join();
    server_.reset();
    setStopping(false);
}

void HttpServer::addFault(Fault fault) {
    const std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void HttpServer::clearFaults() {
    const std::lock_guard lock(mutex_);
    faults_.clear();
    ++releases_;
    released_.notify_all();
}

int HttpServer::releases() {
    const std::lock_guard lock(mutex_);
    return releases_;
}

void HttpServer::answer(const httplib::Request& raw, const std::string& form, httplib::Response& out) {
    const Request request = translate(raw, form);
    const auto hit = takeFault(request);
    const auto hitBy = [&hit](Fault::Kind kind) { return hit && hit->fault.kind == kind; };
    observe_(request);

    if (hitBy(Fault::Kind::Status)) {
        out.status = hit->fault.amount;
        return;
    }
    if (hitBy(Fault::Kind::Redirect)) return out.set_redirect(hit->fault.location, hit->fault.amount);
    if (hitBy(Fault::Kind::HtmlBody)) return sendWhole(kPortalPage, "text/html", out);
    if (hitBy(Fault::Kind::Delay)) waitForRelease(*hit, hit->fault.amount);

    Response response = handle_(request);
    if (!response.setCookie.empty()) out.set_header("Set-Cookie", response.setCookie + "; Path=/");
    if (response.status != 200) {
        out.status = response.status;
        return;
    }
    // On success the library chooses between 200 and 206, and picks the range out of the body.
    const std::string tag = versionTag(response.body);
    out.set_header("ETag", tag);
    if (wantsAnotherVersion(raw, tag)) {
        sendWhole(std::move(response.body), response.contentType, out);
    } else if (asksPastTheEnd(raw, response.body.size())) {
        out.status = 416;
    } else if (hitBy(Fault::Kind::Cut) || hitBy(Fault::Kind::Stall)) {
        sendPartly(std::move(response), *hit, out);
    } else {
        out.set_header("Accept-Ranges", "bytes");
        out.set_header("Content-Type", response.contentType);
        out.body = std::move(response.body);
    }
}

void HttpServer::sendPartly(Response response, const Hit& hit, httplib::Response& out) {
    const size_t size = response.body.size();
    out.set_content_provider(
        size, response.contentType,
        [this, hit, body = std::move(response.body)](size_t offset, size_t length, httplib::DataSink& sink) {
            const std::string_view wanted = std::string_view(body).substr(offset, length);
            const size_t head = std::min(wanted.size(), static_cast<size_t>(hit.fault.amount));
            sink.write(wanted.data(), head);
            if (hit.fault.kind == Fault::Kind::Cut) return false;
            waitForRelease(hit, Fault::hold().amount);
            return sink.write(wanted.data() + head, wanted.size() - head);
        });
}

std::optional<HttpServer::Hit> HttpServer::takeFault(const Request& request) {
    const std::lock_guard lock(mutex_);
    for (auto& fault : faults_) {
        const bool matches =
            request.path.find(fault.match) != std::string::npos || request.param("type") == fault.match;
        if (!matches || fault.remaining == 0) continue;
        if (fault.remaining != Fault::kAlways) --fault.remaining;
        return Hit{fault, releases_};
    }
    return std::nullopt;
}

void HttpServer::waitForRelease(const Hit& hit, int milliseconds) {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                       [&] { return stopping_ || releases_ != hit.releases; });
}

}  // namespace qm::demo
