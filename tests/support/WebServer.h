#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TemporaryDirectory.h"

namespace qm::test {

// A real web server on loopback, run in the foreground with its configuration, files and logs in a
// folder of its own, and ended by its process id. It answers on 127.0.0.1 and on 127.0.0.2 at one
// port, and with `Secure::Yes` over https too, at a port of its own, with a certificate made for both
// addresses that `certificate()` names. Its paths:
//   /files/NAME      the file www/files/NAME, with ranges and an ETag
//   /dated/NAME      the same, with a Last-Modified date and no ETag
//   /noranges/NAME   the same, always whole
//   /packed/NAME     the file www/files/NAME.gz, gzip-encoded for every client, as a CDN of precompressed files sends,
//                    with ranges of the compressed bytes
//   /portal/NAME     any name, answered with the web page www/portal.html and status 200
//   /sorry/NAME      any name, answered with the small file www/sorry.bin and status 200
//   /broken/NAME     status 503; /gone/NAME: status 404
//   /stall/head      a few bytes, then nothing; /stall/silent: nothing at all
//   /away/NAME       a redirect to /files/NAME on 127.0.0.2; /loop: a redirect to itself
//   /empty/NAME      status 204, no content
//   /moved/PATH      a 307 redirect to /PATH on 127.0.0.2; /hop/PATH: the same on the address asked
//   /echo/NAME       the body of the request
//   /token/NAME      the file www/token.json, setting the cookie gs_token=from-ADDRESS
//   /secure/PATH     a 307 redirect to /PATH over https on the address asked (`Secure::Yes` only)
//   /drop/NAME       nothing: the server takes the request and closes the connection, as a server or proxy that
//                    ends a kept connection when a request arrives
//   /once/NAME       the same as /files/NAME, on a connection that the server closes after it
//   /oss/NAME        any name, answered 200 with an error in JSON, as an image CDN answers a query it refuses
// Each of them sends at most `rate` bytes a second when the query holds rate=RATE (as "256k").
class WebServer {
public:
    // One request as the access log has it. An absent header reads empty.
    struct Seen {
        std::string address;  // the server's own, 127.0.0.1 or 127.0.0.2
        std::string scheme;   // "http" or "https"
        std::string target;
        int status = 0;
        std::string range;
        std::string ifRange;
        std::string cookie;
        std::string connection;      // the server's serial number of the connection that carried it
        bool sessionReused = false;  // over https, a TLS session resumed rather than negotiated afresh
        std::string acceptEncoding;
        std::string body;  // of the requests to /echo/
    };

    // How every reply is sent from now on: Slow sends 512 KB a second, Silent sends nothing in reply
    // to /files/.
    enum class Pace { Full, Slow, Silent };

    enum class Secure { No, Yes };

    // Throws when the server is not installed or does not start.
    explicit WebServer(Secure secure = Secure::No);
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;
    ~WebServer();

    // Writes www/NAME, last modified at `modified` (seconds since 1970; 0 is now).
    void put(const std::string& name, const std::string& bytes, long modified = 0);
    void remove(const std::string& name);
    void setPace(Pace pace);
    std::string url(const std::string& path, const std::string& address = "127.0.0.1") const;
    // The same over https; only with `Secure::Yes`.
    std::string secureUrl(const std::string& path, const std::string& address = "127.0.0.1") const;
    // The PEM file of the self-signed certificate of the https port, which a client is to trust.
    std::string certificate() const { return folder_.path("cert.pem"); }

    // The requests whose target contains `text`, once at least `count` of them are logged (the server
    // logs a request only after its reply), or after a few seconds.
    std::vector<Seen> requests(const std::string& text = {}, size_t count = 0) const;
    // The same for the requests whose target starts with `prefix`, which leaves out the redirects that led there.
    std::vector<Seen> requestsTo(const std::string& prefix, size_t count = 0) const;

private:
    std::vector<Seen> logged(const std::function<bool(const std::string& target)>& wanted, size_t count) const;
    bool start();
    void stop();
    void makeCertificate() const;

    TemporaryDirectory folder_;
    bool secure_ = false;
    int port_ = 0;
    int securePort_ = 0;
    pid_t pid_ = -1;
};

// Bytes of no pattern, as a file that compresses to nothing less, the same for the same seed.
std::string randomBytes(size_t count, unsigned seed);

}  // namespace qm::test
