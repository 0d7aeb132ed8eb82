/*
 * Times forty small pictures fetched over https from a loopback server, and counts the connections
 * and full TLS handshakes that they took. Each fetch queues all the pictures, steps the stage
 * until the requests and the file server are idle, and picks its own requests out of the server's
 * log. It then destroys both singletons, so that the next try starts cold. The report takes the
 * best time of the tries, but the counts of the last.
 */
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "base/Deployment.h"
#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Stopwatch.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "net/VDataRequest.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestPictures.h"
#include "tests/support/WebServer.h"

namespace qm::bench {
namespace {

using test::WebServer;

constexpr int kPictures = 40;
constexpr int kTries = 5;

struct Screenful {
    double milliseconds = 0;
    size_t connections = 0;
    size_t handshakes = 0;  // TLS sessions negotiated afresh
};

// A screen of small pictures, as a list of goods or of friends shows them, over https from a server on loopback.
class DownloadBench : test::Sandbox {
public:
    DownloadBench() : web_(WebServer::Secure::Yes) {
        Deployment::current().trustedCertificates = web_.certificate();
        for (int i = 0; i < kPictures; ++i) web_.put(format("files/p%02d.png", i), picture(i));
    }

    // From a cold start: no file cached, no connection open.
    Screenful fetch() {
        // The server's log runs on from try to try: the third try starts with 80 requests logged,
        // and its own are those from index 80 on.
        const size_t before = web_.requests("/files/p").size();
        const Stopwatch watch(Stopwatch::Kind::Wall);
        int arrived = 0;
        for (int i = 0; i < kPictures; ++i) {
            FileServer::getInstance()->download(
                web_.secureUrl(format("/files/p%02d.png", i)),
                [&arrived](bool ok, const std::string&) { arrived += ok; }, nullptr);
        }
        // The callbacks write to the local counter above, so the loop must outlast them. The steps
        // are of zero seconds, and the short sleep keeps the wait from spinning.
        while (!VDataRequest::getInstance()->isIdle() || !FileServer::getInstance()->isIdle()) {
            Stage::getInstance()->step(0);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        Screenful screenful{.milliseconds = watch.elapsed()};
        if (arrived != kPictures) throw std::runtime_error(format("only %d of the pictures arrived", arrived));

        const auto seen = web_.requests("/files/p", before + kPictures);
        std::set<std::string> connections;
        std::set<std::string> negotiated;
        for (auto request = seen.begin() + static_cast<std::ptrdiff_t>(before); request != seen.end(); ++request) {
            connections.insert(request->connection);
            // A set, so a connection that carried eight requests counts as one handshake.
            if (!request->sessionReused) negotiated.insert(request->connection);
        }
        screenful.connections = connections.size();
        screenful.handshakes = negotiated.size();

        // The files go first, while the instance that knows them still exists.
        FileServer::getInstance()->removeAllData();
        FileServer::destroyInstance();
        VDataRequest::destroyInstance();
        return screenful;
    }

private:
    void TestBody() override {}

    // Some 7 KB of noise, which does not compress.
    std::string picture(int seed) const {
        const std::string path = temporary.path(format("p%02d.png", seed));
        test::paintImage(48, 48, [seed](int x, int y) {
            // The unsigned factor makes the product wrap at 32 bits, and the shift keeps its top
            // byte, which differs widely between neighbouring pixels.
            const auto value = static_cast<uint8_t>((x * 7919 + y * 104729 + seed * 31) * 2654435761u >> 24);
            return Color{value, static_cast<uint8_t>(value * 3), static_cast<uint8_t>(value ^ 0x5A)};
        }).saveToFile(path);
        return files::read(path).value_or("");
    }

    WebServer web_;
};

}  // namespace

void measureDownloads(Report& report) {
    DownloadBench bench;
    Best milliseconds;
    Screenful last;
    for (int i = 0; i < kTries; ++i) {
        last = bench.fetch();
        milliseconds.offer(last.milliseconds);
    }
    report.note(format("%d pictures over https: %.1f ms, %zu connections, %zu full TLS handshakes", kPictures,
                       milliseconds.value, last.connections, last.handshakes));
    report.add({"pictures_https_ms", milliseconds.value, NAN, "40 small pictures over https from loopback, cold"});
    // The queue runs five downloads at a time, each of which needs a connection of its own.
    report.add({"pictures_connections", static_cast<double>(last.connections), 5, "connections those 40 opened"});
    report.add({"pictures_handshakes", static_cast<double>(last.handshakes), 5, "full TLS handshakes among them"});
}

}  // namespace qm::bench
