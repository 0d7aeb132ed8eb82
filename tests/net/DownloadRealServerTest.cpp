/*
 * Runs the app's request queue and file cache against real servers on loopback and checks what
 * ends up on disk and what went over the wire. Most tests use the fixture's web server, which logs
 * its requests; two small servers written here misbehave in their own ways, on threads that a flag
 * stops. Many download tests leave or forge a partial file "name.tmp" with its version in
 * "name.tmp.tag", download again, then compare the stored bytes, the Range and the status. Request
 * counts accumulate within a test, so an added download shifts the later ones.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "net/VDataRequest.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/TestPictures.h"
#include "tests/support/WebServer.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;
using State = VDataRequestTask::State;

constexpr long kFirstVersion = 1'700'000'000;
// Of the 2,500,000 bytes of the large file, enough to be sure of a partial file and few enough to
// leave a rest to ask for.
constexpr int64_t kEnoughToCancel = 200'000;

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format.
    constexpr int kGzipWindow = 16 + MAX_WBITS;
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
    // deflateBound makes room for the whole output, so a single call with Z_FINISH is enough;
    // total_out then tells how much of it was used.
    std::string packed(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// A socket listening on a free port of loopback, closed with it.
class Listener {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back, so several
    // servers and test runs can go side by side.
    explicit Listener(const char* server) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in where{.sin_family = AF_INET, .sin_port = 0};
        ::inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
        socklen_t length = sizeof where;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&where), length) != 0 || ::listen(socket_, 16) != 0)
            throw std::runtime_error(std::string(server) + " cannot listen");
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&where), &length);
        port_ = ntohs(where.sin_port);
    }
    ~Listener() { ::close(socket_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // A connection that arrives within 20 ms, or -1.
    int accept() const {
        // The wait is short so that a server's loop gets to look at its stop flag; a blocking
        // accept would keep the destructor's join waiting for one more client.
        pollfd waiting{.fd = socket_, .events = POLLIN};
        if (::poll(&waiting, 1, 20) <= 0) return -1;
        return ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int socket_;
    int port_ = 0;
};

// A server that honours ranges but ignores If-Range, as some servers and CDNs do: it sends the asked range of
// whatever version of its one file it holds now. One request a connection, on a thread of its own.
class CarelessServer {
public:
    CarelessServer() : listener_("the careless server") {
        // Started in the body, when the members declared after thread_, such as the mutex, exist
        // as well.
        thread_ = std::thread([this] { serve(); });
    }
    ~CarelessServer() {
        // The thread uses the members, so it must have ended before they go. It sees the flag
        // within about 20 ms, unless it is in the middle of an answer.
        stopping_ = true;
        thread_.join();
    }

    // An empty tag sends none, which leaves the date to name the version.
    void hold(std::string bytes, std::string tag, std::string modified) {
        // The server's thread reads these under the same lock, so a reply never mixes the bytes of
        // one version with the tag of another.
        const std::lock_guard lock(mutex_);
        bytes_ = std::move(bytes);
        tag_ = std::move(tag);
        modified_ = std::move(modified);
    }
    std::string url() const { return listener_.url("/file"); }
    // The Range header of each request so far, empty where it had none.
    std::vector<std::string> ranges() const {
        const std::lock_guard lock(mutex_);
        return ranges_;
    }

private:
    void serve() {
        while (!stopping_) {
            const int connection = listener_.accept();
            if (connection < 0) continue;
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection) {
        std::string request;
        char buffer[4096];
        // A request may come in pieces; the blank line ends it, as no body is awaited here.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) return;
            request.append(buffer, static_cast<size_t>(count));
        }
        // Held to the end of the function, so hold waits until the reply has gone out, and the
        // request is already listed by the time the client has its answer.
        const std::lock_guard lock(mutex_);
        std::string range;
        for (const auto& line : split(request, '\n')) {
            // An If-Range line does not start with "range:" and is passed over here. Trimming also
            // drops the carriage return that splitting at the newline leaves.
            if (lowered(line).starts_with("range:")) range = trimmed(line.substr(6));
        }
        ranges_.push_back(range);
        // For "bytes=1000000-" the number is read up to the dash. The range runs to the end of the
        // file now held, so 2,700,000 bytes give "bytes 1000000-2699999/2700000"; that total is
        // what can give away another length.
        const size_t from = range.starts_with("bytes=") ? std::stoul(range.substr(6)) : 0;
        std::string head = range.empty() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 206 Partial Content\r\n";
        if (!range.empty())
            head += format("Content-Range: bytes %zu-%zu/%zu\r\n", from, bytes_.size() - 1, bytes_.size());
        if (!tag_.empty()) head += "ETag: " + tag_ + "\r\n";
        head += format("Last-Modified: %s\r\nContent-Length: %zu\r\nConnection: close\r\n\r\n", modified_,
                       bytes_.size() - from);
        const std::string reply = head + bytes_.substr(from);
        for (size_t sent = 0; sent < reply.size();) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error here, where SIGPIPE would end the whole test process.
            const ssize_t count = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += static_cast<size_t>(count);
        }
    }

    Listener listener_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string bytes_;
    std::string tag_;
    std::string modified_;
    std::vector<std::string> ranges_;
};

// A server that keeps each connection open for the next request, as servers do, and closes a kept one as a form
// arrives on it, without an answer, as a proxy or server at the end of its keep-alive time does: the form has been
// taken all the same. A thread for each connection.
class ClosingServer {
public:
    ClosingServer() : listener_("the closing server") {
        listening_ = std::thread([this] { serve(); });
    }
    ~ClosingServer() {
        stopping_ = true;
        // The listening thread comes first, as it alone adds to connections_; once it has ended,
        // the list can be walked without a lock.
        listening_.join();
        for (auto& thread : connections_) thread.join();
    }

    std::string url(const std::string& path) const { return listener_.url(path); }
    // The request lines received, with the body of each form.
    std::vector<std::string> received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void serve() {
        while (!stopping_) {
            const int connection = listener_.accept();
            if (connection < 0) continue;
            connections_.emplace_back([this, connection] {
                keep(connection);
                ::close(connection);
            });
        }
    }

    // False when the peer closed or the server stops.
    bool receive(int connection, std::string& bytes) {
        char buffer[4096];
        while (!stopping_) {
            pollfd waiting{.fd = connection, .events = POLLIN};
            // Waits in short steps, since a kept connection may stay silent for as long as the
            // client likes and the server must still be able to stop.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) return false;
            bytes.append(buffer, static_cast<size_t>(count));
            return true;
        }
        return false;
    }

    // Serves the requests of one connection in turn. Bytes beyond the current request stay in the
    // buffer for the next one, and served counts the requests answered before it.
    void keep(int connection) {
        std::string bytes;
        for (int served = 0;; ++served) {
            size_t end = 0;
            while ((end = bytes.find("\r\n\r\n")) == std::string::npos) {
                if (!receive(connection, bytes)) return;
            }
            const std::string head = bytes.substr(0, end);
            size_t length = 0;
            for (const auto& line : split(head, '\n')) {
                if (lowered(line).starts_with("content-length:")) length = std::stoul(trimmed(line.substr(15)));
            }
            while (bytes.size() < end + 4 + length) {
                if (!receive(connection, bytes)) return;
            }
            // The 4 is the blank line that ends the head, which find leaves out of it.
            const std::string body = bytes.substr(end + 4, length);
            bytes.erase(0, end + 4 + length);
            {
                // Noted before the connection may be closed, so a form that gets no answer is
                // still counted; a second sending would show up as a second entry.
                const std::lock_guard lock(mutex_);
                received_.push_back(head.substr(0, head.find('\r')) + (length > 0 ? " " + body : ""));
            }
            // A form on a fresh connection is answered; on one that has already served a request
            // it is dropped. So a client can count on an answer to a form only on a new
            // connection.
            if (head.starts_with("POST") && served > 0) return;
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            if (::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reply.size()))
                return;
        }
    }

    Listener listener_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::thread listening_;
    std::vector<std::thread> connections_;  // made by the listening thread
    std::vector<std::string> received_;
};

class DownloadRealServerTest : public ServiceTest {
protected:
    DownloadRealServerTest() {
        // Servers that go silent are part of the tests; half a second of silence is enough to fail
        // a download here.
        queue()->setStallTimeout(500ms);
        web.put("files/big.bin", first, kFirstVersion);
        web.put("files/data.json", json);
    }

    static VDataRequest* queue() { return VDataRequest::getInstance(); }

    TaskPtr downloadFile(const std::string& path, const std::string& name = "big") {
        return queue()->downloadFile(web.url(path), dataPath(name), {}, this);
    }

    // The argument has been queued by the time this runs, so one line can start a request, let it
    // end and look at the result.
    TaskPtr finish(TaskPtr task) {
        settle();
        return task;
    }

    // Leaves the partial file of a download cancelled part of the way, as a pupil who leaves the screen does.
    int64_t cancelPartWay(const std::string& path, const std::string& name = "big") {
        // Slow, so that the cancel lands while bytes are still to come.
        web.setPace(WebServer::Pace::Slow);
        const auto task = downloadFile(path, name);
        waitUntil([&] { return task->getProgress().received >= kEnoughToCancel; });
        queue()->removeTask(this);
        settle();
        web.setPace(WebServer::Pace::Full);
        // The size is taken after settling, when no more bytes are written, and so may be above
        // what the wait saw.
        const int64_t size = files::size(dataPath(name + ".tmp"));
        EXPECT_GE(size, kEnoughToCancel);
        EXPECT_LT(size, static_cast<int64_t>(first.size()));
        return size;
    }

    // A small picture, as the app's lists of goods and friends show them.
    std::string picturePath() const {
        const std::string path = temporary.path("picture.png");
        if (!files::isFile(path))
            paintImage(32, 32, [](int x, int y) { return Color{uint8_t(x * 8), uint8_t(y * 8), 90}; }).saveToFile(path);
        return path;
    }

    WebServer web;
    // Random content shows a wrong seam at once: a head of one version with the tail of another
    // equals neither. Tests that need another version pass another last number.
    const std::string first = randomBytes(2'500'000, 1);
    const std::string json = R"({"units":[)" + std::string(5000, ' ') + R"(1,2,3]})";
};

// For each prefix the log grows to four requests: cancelled, resumed, cancelled, replaced. The
// dated path then adds three more in the last part, cancelled, a 206 and the whole file, which
// makes seven.
TEST_F(DownloadRealServerTest, AResumedDownloadContinuesOnlyTheSameVersion) {
    // An ETag, or only a Last-Modified date.
    for (const std::string prefix : {"/files/", "/dated/"}) {
        SCOPED_TRACE(prefix);
        const int64_t kept = cancelPartWay(prefix + "big.bin");
        // Read now, as the tag goes with the partial file when the download ends. It has three
        // lines: the URL, the ETag or date that If-Range repeats, and the full length.
        const std::string tag = *files::read(dataPath("big.tmp.tag"));
        EXPECT_TRUE(finish(downloadFile(prefix + "big.bin"))->ok);
        EXPECT_EQ(files::read(dataPath("big")), first);
        const auto resumed = web.requests(prefix + "big.bin", 2).back();
        EXPECT_EQ(resumed.range, "bytes=" + std::to_string(kept) + "-");
        EXPECT_EQ(tag, web.url(prefix + "big.bin") + "\n" + resumed.ifRange + "\n" + std::to_string(first.size()));
        EXPECT_EQ(resumed.status, 206);
        EXPECT_FALSE(files::isFile(dataPath("big.tmp.tag")));

        cancelPartWay(prefix + "big.bin");
        const std::string second = randomBytes(first.size(), 2);
        // The later date makes it another version, so the server answers the conditional range
        // with 200 and the whole file.
        web.put("files/big.bin", second, kFirstVersion + 100);
        EXPECT_TRUE(finish(downloadFile(prefix + "big.bin"))->ok);
        // Compared to a bool, so that a failure does not print megabytes of binary.
        EXPECT_EQ(files::read(dataPath("big")) == second, true) << "the old head and the new tail";
        EXPECT_EQ(web.requests(prefix + "big.bin", 4).back().status, 200);
        // Back to the first version for what follows.
        web.put("files/big.bin", first, kFirstVersion);
    }

    // A date names a version to the second: a file replaced within it by one of another length is another version,
    // whose range the server sends all the same.
    cancelPartWay("/dated/big.bin");
    // 2,800,000 bytes with an unchanged date: If-Range alone cannot tell, and the client has to
    // notice that the total differs from the 2,500,000 in the tag.
    const std::string longer = randomBytes(first.size() + 300'000, 4);
    web.put("files/big.bin", longer, kFirstVersion);
    EXPECT_TRUE(finish(downloadFile("/dated/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == longer, true) << "the old head and the new tail";
    const auto seen = web.requests("/dated/big.bin", 7);
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen[5].status, 206) << "If-Range holds";
    EXPECT_EQ(seen[6].status, 200) << "then the whole file";
}

// A CDN of precompressed files sends them gzip-encoded to every client. What is stored is the file, decoded; a range
// continues the file's own bytes and asks for no encoding.
TEST_F(DownloadRealServerTest, AnEncodedFileIsStoredDecoded) {
    const std::string words = R"({"words":[)" + std::string(20'000, ' ') + R"("cat","dog"]})";
    web.put("files/words.json", words);
    web.put("files/words.json.gz", gzipped(words));
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "a file download" : "a download");
        const std::string url = web.url("/packed/words.json");
        const auto task = finish(large ? queue()->downloadFile(url, dataPath("words.json"), {}, this)
                                       : queue()->download(url, dataPath("words.json"), {}, this));
        EXPECT_TRUE(task->ok);
        EXPECT_EQ(files::read(dataPath("words.json")), words);
        // Otherwise the second way could pass on the file that the first had left.
        files::remove(dataPath("words.json"));
    }
    EXPECT_NE(web.requests("/packed/words.json", 2).back().acceptEncoding.find("gzip"), std::string::npos);

    // Were the range taken from a gzip-encoded body, its offset would count compressed bytes and
    // the rest would not fit the decoded head.
    const int64_t kept = cancelPartWay("/files/big.bin");
    EXPECT_TRUE(finish(downloadFile("/files/big.bin"))->ok);
    const auto resumed = web.requests("/files/big.bin", 2).back();
    EXPECT_EQ(resumed.range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(resumed.acceptEncoding, "identity");
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
}

TEST_F(DownloadRealServerTest, ARangeOfAnotherVersionIsNotJoinedToThePartialFile) {
    CarelessServer careless;
    constexpr int64_t kKept = 1'000'000;
    // Each case gives the client one sign that the range is of another version: the ETag, the
    // date, or, with the same ETag, the total length.
    const struct {
        const char* what;
        const char* oldTag;
        const char* newTag;
        size_t newLength;
    } cases[] = {
        {"named by an ETag", "\"v1\"", "\"v2\"", first.size()},
        {"named by its date alone", "", "", first.size()},
        {"of the same ETag and another length", "\"v1\"", "\"v1\"", first.size() + 200'000},
    };
    for (const auto& [what, oldTag, newTag, newLength] : cases) {
        SCOPED_TRACE(what);
        const std::string second = randomBytes(newLength, 2);
        const std::string oldDate = "Tue, 14 Nov 2023 22:13:20 GMT";
        // What an earlier transfer of the first version left.
        files::writeAtomically(dataPath("big.tmp"), first.substr(0, kKept));
        files::writeAtomically(
            dataPath("big.tmp.tag"),
            careless.url() + "\n" + (*oldTag ? std::string(oldTag) : oldDate) + "\n" + std::to_string(first.size()));
        careless.hold(second, newTag, "Wed, 15 Nov 2023 08:00:00 GMT");
        // The server lives through all cases, so counts are relative: after the first case, which
        // makes three requests, the second starts at 3.
        const size_t asked = careless.ranges().size();
        const auto task = finish(queue()->downloadFile(careless.url(), dataPath("big"), {}, this));
        EXPECT_TRUE(task->ok);
        EXPECT_EQ(files::read(dataPath("big")) == second, true) << "the old head and the new tail";
        // The 1,000,000 bytes thrown away with the old head must not be counted in.
        EXPECT_EQ(task->getProgress().received, static_cast<int64_t>(second.size()));
        auto ranges = careless.ranges();
        EXPECT_EQ(ranges.size(), asked + 2);
        // A failed EXPECT does not stop the test; the resize keeps the two reads below inside the
        // vector.
        ranges.resize(asked + 2);
        EXPECT_EQ(ranges[asked], "bytes=" + std::to_string(kKept) + "-");
        EXPECT_EQ(ranges[asked + 1], "") << "then the whole file";
        EXPECT_FALSE(files::isFile(dataPath("big.tmp")));

        // The same version resumes as before.
        files::writeAtomically(dataPath("big.tmp"), second.substr(0, kKept));
        files::writeAtomically(dataPath("big.tmp.tag"),
                               careless.url() + "\n" +
                                   (*newTag ? std::string(newTag) : "Wed, 15 Nov 2023 08:00:00 GMT") + "\n" +
                                   std::to_string(second.size()));
        EXPECT_TRUE(finish(queue()->downloadFile(careless.url(), dataPath("big"), {}, this))->ok);
        EXPECT_EQ(files::read(dataPath("big")) == second, true);
        // One more request than before: the range was accepted, with no second transfer.
        EXPECT_EQ(careless.ranges().size(), asked + 3);
    }
}

TEST_F(DownloadRealServerTest, APartialFileIsResumedOnlyFromItsOwnUrl) {
    // Another file of the same second at another URL, as when a group's entry keeps its name.
    const std::string other = randomBytes(first.size() + 100'000, 5);
    // Same date and same local name: before a reply arrives, the URL in the tag is what tells the
    // two files apart.
    web.put("files/other.bin", other, kFirstVersion);
    cancelPartWay("/dated/big.bin");
    EXPECT_TRUE(finish(downloadFile("/dated/other.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == other, true) << "one file's head and the other's tail";
    EXPECT_EQ(web.requests("/dated/other.bin", 1).back().range, "");

    // A tag as older builds wrote it, with the version alone, names no URL.
    cancelPartWay("/dated/big.bin");
    const std::string tag = *files::read(dataPath("big.tmp.tag"));
    // The ASSERT makes sure that there is a second line to take; what is written back has neither
    // URL nor length.
    ASSERT_TRUE(tag.starts_with(web.url("/dated/big.bin") + "\n"));
    files::writeAtomically(dataPath("big.tmp.tag"), split(tag, '\n')[1]);
    EXPECT_TRUE(finish(downloadFile("/dated/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
    const auto fetched = web.requests("/dated/big.bin", 3).back();
    EXPECT_EQ(fetched.range, "");
    EXPECT_EQ(fetched.status, 200);
}

TEST_F(DownloadRealServerTest, APartialFileThatHoldsEveryByteIsCompletedByTheRefusedRange) {
    // The app ended after the last byte arrived and before the file was renamed.
    for (const std::string prefix : {"/files/", "/dated/"}) {
        SCOPED_TRACE(prefix);
        const int64_t kept = cancelPartWay(prefix + "big.bin");
        // The partial file now has all 2,500,000 bytes, so the client asks for a range from
        // 2,500,000 on, which the server refuses with 416. The two requests counted below are the
        // cancelled one and this; nothing is sent again.
        files::writeAtomically(dataPath("big.tmp"), *files::read(dataPath("big.tmp")) + first.substr(kept));
        EXPECT_TRUE(finish(downloadFile(prefix + "big.bin"))->ok);
        EXPECT_EQ(files::read(dataPath("big")) == first, true);
        const auto seen = web.requests(prefix + "big.bin", 2);
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen.back().status, 416);
        EXPECT_FALSE(files::isFile(dataPath("big.tmp")));
        EXPECT_FALSE(files::isFile(dataPath("big.tmp.tag")));
    }

    // More bytes than the file has are no copy of it: they go, and the next download starts afresh.
    const int64_t kept = cancelPartWay("/files/big.bin");
    files::writeAtomically(dataPath("big.tmp"), *files::read(dataPath("big.tmp")) + first.substr(kept) + "more");
    // The rounds above left it, and the check that nothing gets stored needs it gone.
    files::remove(dataPath("big"));
    const auto refused = finish(downloadFile("/files/big.bin"));
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->responseCode, 416);
    EXPECT_FALSE(files::isFile(dataPath("big")));
    EXPECT_FALSE(files::isFile(dataPath("big.tmp")));
    EXPECT_TRUE(finish(downloadFile("/files/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
    // Two requests from the loop, then the cancelled, the refused and the fresh one.
    EXPECT_EQ(web.requests("/files/big.bin", 5).back().status, 200);
}

TEST_F(DownloadRealServerTest, APartialFileThatCannotBeResumedIsReplaced) {
    const std::string stale = randomBytes(first.size(), 3);
    const struct {
        const char* what;
        bool knowsItsVersion;
        const char* path;
    } cases[] = {
        {"a stale partial as long as the file, and a server that ignores ranges", true, "/noranges/big.bin"},
        {"a partial of an unknown version", false, "/files/big.bin"},
    };
    for (const auto& [what, knowsItsVersion, path] : cases) {
        SCOPED_TRACE(what);
        // The cancelled download is made for its valid tag; its partial file is overwritten below.
        // Without a tag, the bytes cannot be matched to a version, so no range is asked at all.
        if (knowsItsVersion) {
            cancelPartWay(path);
        } else {
            files::remove(dataPath("big.tmp.tag"));
        }
        files::writeAtomically(dataPath("big.tmp"), stale);
        const auto task = finish(downloadFile(path));
        EXPECT_TRUE(task->ok);
        EXPECT_EQ(files::read(dataPath("big")) == first, true);
        // The partial's own download was logged before, when there was one.
        const auto seen = web.requests(path, knowsItsVersion ? 2 : 1).back();
        EXPECT_EQ(seen.status, 200);
        EXPECT_EQ(seen.range, knowsItsVersion ? "bytes=" + std::to_string(stale.size()) + "-" : "");
    }
}

TEST_F(DownloadRealServerTest, ADownloadThatReceivesNothingFailsAndCanBeResumed) {
    const struct {
        const char* name;
        std::string kept;
    } cases[] = {{"head", std::string(1000, 'x')}, {"silent", ""}};
    for (const auto& [name, kept] : cases) {
        SCOPED_TRACE(name);
        const auto started = std::chrono::steady_clock::now();
        const auto task = finish(downloadFile(std::string("/stall/") + name, name));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        EXPECT_FALSE(task->ok);
        EXPECT_EQ(task->curlCode, CURLE_OPERATION_TIMEDOUT);
        // What arrived before the silence is kept, 1000 bytes or none, so that a later download
        // can go on from there.
        EXPECT_EQ(files::read(dataPath(name) + ".tmp"), kept);
        EXPECT_FALSE(files::isFile(dataPath(name)));
    }
    // Its place in the queue is free again.
    EXPECT_TRUE(finish(downloadFile("/files/data.json", "data"))->ok);
}

TEST_F(DownloadRealServerTest, AResumedDownloadHasNoTotalUntilTheReplyTellsIt) {
    const int64_t kept = cancelPartWay("/files/big.bin");
    // The same file, from a server that says nothing for now.
    web.setPace(WebServer::Pace::Silent);
    const auto silent = downloadFile("/files/big.bin");
    waitUntil([&] { return silent->state != State::Queued; });
    // Long enough for the request to be under way, and below the 500 ms after which the silence
    // would end it.
    std::this_thread::sleep_for(200ms);
    const auto [total, received] = silent->getProgress();
    EXPECT_EQ(received, kept);
    // 0 stands for unknown. The length in the tag is not given as a total, since the server may by
    // now have another version.
    EXPECT_EQ(total, 0);
    EXPECT_FALSE(finish(silent)->ok);
    EXPECT_EQ(files::size(dataPath("big.tmp")), kept);
    web.setPace(WebServer::Pace::Full);

    const auto resumed = downloadFile("/files/big.bin");
    waitUntil([&] { return resumed->getProgress().total > 0; });
    // The whole file, not the rest that the reply carries.
    EXPECT_EQ(resumed->getProgress().total, static_cast<int64_t>(first.size()));
    EXPECT_TRUE(finish(resumed)->ok);
    EXPECT_EQ(resumed->getProgress().received, static_cast<int64_t>(first.size()));
}

TEST_F(DownloadRealServerTest, AFailedDownloadKeepsTheFileItWouldHaveReplaced) {
    web.put("files/empty.bin", "");
    // Replaces everything from the last colon, the one before the port, so that port 1 on the same
    // host is asked, where nothing is expected to listen.
    const std::string nowhere = web.url("/").replace(web.url("/").rfind(':'), std::string::npos, ":1/x");
    // The curl code tells how far a case got: a bad status or an empty body is a finished
    // transfer, CURLE_OK, while the web page is turned down as its bytes arrive, which curl
    // reports as a write error.
    const struct {
        const char* what;
        std::string url;
        long status;
        int curlCode;
    } cases[] = {
        {"not found", web.url("/gone/x"), 404, CURLE_OK},
        {"a server error", web.url("/broken/x"), 503, CURLE_OK},
        {"a web page in its place", web.url("/portal/x.png"), 200, CURLE_WRITE_ERROR},
        {"no content", web.url("/empty/x"), 204, CURLE_OK},
        {"an empty file", web.url("/files/empty.bin"), 200, CURLE_OK},
        {"too many redirects", web.url("/loop"), 302, CURLE_TOO_MANY_REDIRECTS},
        {"no server", nowhere, 0, CURLE_COULDNT_CONNECT},
    };
    for (const auto& [what, url, status, curlCode] : cases) {
        SCOPED_TRACE(what);
        for (const bool large : {false, true}) {
            files::writeAtomically(dataPath("kept"), "good");
            const auto task = finish(large ? queue()->downloadFile(url, dataPath("kept"), {}, this)
                                           : queue()->download(url, dataPath("kept"), {}, this));
            EXPECT_FALSE(task->ok);
            EXPECT_EQ(task->responseCode, status);
            EXPECT_EQ(task->curlCode, curlCode);
            EXPECT_EQ(files::read(dataPath("kept")), "good");
            // Without any reply the status is 0, and the partial file is left unchecked.
            if (status != 0) {
                EXPECT_FALSE(files::isFile(dataPath("kept.tmp")));
            }
        }
    }
    EXPECT_EQ(web.requests("/loop", 2 * 21).size(), 2 * 21) << "the first request and 20 redirects, twice";
    // A web page is a file where one is asked for.
    EXPECT_TRUE(finish(queue()->download(web.url("/portal/x"), dataPath("page.html"), {}, this))->ok);
    EXPECT_EQ(files::read(dataPath("page.html"))->find("<html>"), 0);
}

TEST_F(DownloadRealServerTest, AReplyIsStoredOnlyWhenItHoldsTheKindThatItsNameSays) {
    const std::string png = *files::read(picturePath());
    const std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(600, 'j');
    const std::string error = R"({"errcode":500})";
    const std::string notice = "Service Unavailable";
    // The WebP head is given its length, 16, as a plain literal would end at its first zero byte.
    // The first video head is written in two pieces because "\x20f" would be read as one longer
    // hexadecimal escape. Zeros are judged by what follows: 1,500 of them before a sound are
    // stored, 5,000 alone are not.
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        bool stored;
    } cases[] = {
        {"an error in JSON for a picture", error, "kept.png", false},
        {"a notice in plain text for a picture", notice, "kept.jpg", false},
        {"a notice for a sound", notice, "kept.mp3", false},
        {"an error for a video", error, "kept.mp4", false},
        {"a notice for an archive", notice, "kept.zip", false},
        {"a picture", png, "kept.png", true},
        {"a JPEG named as a PNG, which the decoder tells by its bytes", jpeg, "kept.PNG", true},
        {"a GIF", "GIF89a" + std::string(100, 'g'), "kept.gif", true},
        {"a WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + std::string(100, 'w'), "kept.webp", true},
        {"a sound with a tag", "ID3\4\0\0\0\0\0\0" + std::string(500, 's'), "kept.mp3", true},
        {"a sound without one", "\xFF\xFB\x90\x64" + std::string(500, 's'), "kept.mp3", true},
        {"a sound of another kind", "OggS\0\2" + std::string(500, 's'), "kept.mp3", true},
        {"a video",
         std::string("\0\0\0\x20"
                     "ftypisom",
                     12) +
             std::string(500, 'v'),
         "kept.mp4", true},
        {"an archive", std::string("PK\3\4\x14\0", 6) + std::string(500, 'z'), "kept.zip", true},
        {"an MP3 after zeros of padding", std::string(1500, '\0') + "\xFF\xFB\x90\x64" + std::string(500, 's'),
         "kept.mp3", true},
        {"zeros alone for a sound", std::string(5000, '\0'), "kept.mp3", false},
        {"AAC with a header of its own", "ADIF" + std::string(500, 'a'), "kept.aac", true},
        {"an archive that opens with the marker of a split one",
         std::string("PK\7\x08PK\3\4\x14\0", 10) + std::string(500, 'z'), "kept.zip", true},
        {"a fragmented video",
         std::string("\0\0\0\x18"
                     "stypmsdh",
                     12) +
             std::string(500, 'v'),
         "kept.mp4", true},
        {"a name that says no kind", notice, "kept.json", true},
    };
    for (const auto& [what, bytes, name, stored] : cases) {
        SCOPED_TRACE(what);
        web.put("files/reply.bin", bytes);
        for (const bool large : {false, true}) {
            files::writeAtomically(dataPath(name), "good");
            const std::string url = web.url("/files/reply.bin");
            const auto task = finish(large ? queue()->downloadFile(url, dataPath(name), {}, this)
                                           : queue()->download(url, dataPath(name), {}, this));
            EXPECT_EQ(task->ok, stored);
            // A refused reply leaves "good" in place and a stored one replaces it, whichever way
            // it was downloaded.
            EXPECT_EQ(files::read(dataPath(name)) == (stored ? bytes : "good"), true);
            EXPECT_FALSE(files::isFile(dataPath(std::string(name) + ".tmp")));
        }
    }

    // A forced refresh of a cached picture, answered with an error, keeps the picture.
    auto* cache = FileServer::getInstance();
    web.put("files/face.png", png);
    const std::string url = web.url("/files/face.png");
    std::vector<bool> answers;
    const auto answer = [&answers](bool ok, const std::string&) { answers.push_back(ok); };
    cache->download(url, answer, this);
    settle();
    web.put("files/face.png", error);
    // The last argument forces a new request although the picture is cached.
    cache->download(url, answer, this, true);
    settle();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(files::read(cache->getFile(url)) == png, true);

    // A picture CDN is asked with a query, which leaves the local name without an extension: the URL's path tells.
    web.put("files/resized.png", error);
    const std::string resized = web.url("/files/resized.png?x-oss-process=image/resize,w_200");
    cache->download(resized, answer, this);
    settle();
    EXPECT_EQ(answers.back(), false);
    // An empty path means that nothing is cached; the error was not kept, so the same URL succeeds
    // as soon as the server has the picture.
    EXPECT_EQ(cache->getFile(resized), "");
    web.put("files/resized.png", png);
    cache->download(resized, answer, this);
    settle();
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(files::read(cache->getFile(resized)) == png, true);
}

TEST_F(DownloadRealServerTest, AnEmptyReplyBecomesAFileOnlyWhereThereIsNone) {
    web.put("files/empty.bin", "");
    const std::string noContent = web.url("/empty/x");
    const std::string emptyFile = web.url("/files/empty.bin");
    const auto fetch = [this](const std::string& url, bool knownEmpty) {
        const auto task = queue()->downloadFile(url, dataPath("kept"), {}, this);
        task->mayBeEmpty = knownEmpty;
        return finish(task)->ok;
    };
    // Not even a file that is known to be empty takes the place of one that is not.
    for (const bool knownEmpty : {false, true}) {
        for (const auto& url : {noContent, emptyFile}) {
            SCOPED_TRACE(url + (knownEmpty ? ", known to be empty" : ""));
            files::writeAtomically(dataPath("kept"), "good");
            EXPECT_FALSE(fetch(url, knownEmpty));
            EXPECT_EQ(files::read(dataPath("kept")), "good");
        }
    }

    // Where there is none, a reply whose length is 0 is an empty file; no content is not, unless it is known to be.
    const struct {
        std::string url;
        bool knownEmpty;
        bool stored;
    } cases[] = {{emptyFile, false, true}, {noContent, false, false}, {noContent, true, true}};
    for (const auto& [url, knownEmpty, stored] : cases) {
        SCOPED_TRACE(url + (knownEmpty ? ", known to be empty" : ""));
        files::remove(dataPath("kept"));
        EXPECT_EQ(fetch(url, knownEmpty), stored);
        // Tells an empty file from no file: reading gives an empty text for the one and nullopt
        // for the other.
        EXPECT_EQ(files::read(dataPath("kept")), stored ? std::optional<std::string>("") : std::nullopt);
    }
}

TEST_F(DownloadRealServerTest, AScreenOfPicturesSharesAFewConnectionsAndTheirTlsSessions) {
    WebServer secure(WebServer::Secure::Yes);
    // Trusting the test server's own certificate lets the handshake succeed; clearing the list at
    // the end of the test makes the same kind of request fail.
    Deployment::current().trustedCertificates = secure.certificate();
    const std::string png = *files::read(picturePath());
    constexpr int kPictures = 40;
    for (int i = 0; i < kPictures; ++i) secure.put(format("files/p%02d.png", i), png);
    int arrived = 0;
    const auto show = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            FileServer::getInstance()->download(
                secure.secureUrl(format("/files/p%02d.png", i)),
                [&arrived](bool ok, const std::string&) { arrived += ok; }, nullptr);
        }
        settle();
    };
    // One first, whose TLS session the others resume.
    show(0, 1);
    show(1, kPictures);
    EXPECT_EQ(arrived, kPictures);
    std::set<std::string> connections;
    std::set<std::string> negotiated;
    // Each request carries the id of its connection; a connection enters negotiated when a request
    // on it shows no resumed session. With 5 connections and the first alone negotiated, the sizes
    // are 5 and 1.
    for (const auto& seen : secure.requests("/files/p", kPictures)) {
        connections.insert(seen.connection);
        if (!seen.sessionReused) negotiated.insert(seen.connection);
    }
    EXPECT_LE(connections.size(), 5u) << "as many as the downloads that run at once";
    // The first one's at least; a slow machine may see a connection begin before a session is known.
    EXPECT_LT(negotiated.size(), connections.size()) << "the new connections resume a TLS session";

    // A certificate that nobody trusts is refused.
    Deployment::current().trustedCertificates.clear();
    EXPECT_EQ(finish(queue()->get(secure.secureUrl("/files/p00.png"), {}, {}, this))->curlCode,
              CURLE_PEER_FAILED_VERIFICATION);
}

// A form is sent once, whatever becomes of the connection that it would have gone on; a read may be sent again.
TEST_F(DownloadRealServerTest, AFormIsNeverSentTwice) {
    ClosingServer server;
    // Leaves an idle connection for the form to fall into. Sent on that one, the form would be
    // noted and get no answer; sent again after it, it would be counted twice. The expectations
    // hold when it goes on a fresh connection.
    EXPECT_TRUE(finish(queue()->get(server.url("/first"), {}, {}, this))->ok);
    const auto form = finish(queue()->post(server.url("/answer"), {{"choice", "B"}}, {}, this));
    EXPECT_TRUE(form->ok);
    EXPECT_EQ(form->body, "ok");
    EXPECT_TRUE(finish(queue()->get(server.url("/after"), {}, {}, this))->ok);
    const auto received = server.received();
    EXPECT_EQ(std::ranges::count(received, "POST /answer HTTP/1.1 choice=B&"), 1) << join(received, "\n");
    EXPECT_EQ(received.back(), "GET /after HTTP/1.1");
}

TEST_F(DownloadRealServerTest, CookiesCaughtByOneRequestGoWithNoOther) {
    web.put("token.json", R"({"errcode":0})");
    const auto signIn = queue()->get(web.url("/token/x"), {}, {}, this);
    signIn->captureCookies = true;
    EXPECT_EQ(finish(signIn)->responseCookie("gs_token"), "from-127.0.0.1");
    // Several requests, so that some can come onto a connection that served the sign-in.
    for (int i = 0; i < 6; ++i) queue()->get(web.url("/echo/x"), {}, {}, this);
    settle();
    for (const auto& seen : web.requests("/echo/x", 6)) EXPECT_EQ(seen.cookie.find("gs_token"), std::string::npos);
    const auto next = queue()->get(web.url("/token/x"), {}, {}, this);
    next->captureCookies = true;
    next->setCookie("a", "1");
    // The cookie set on the request is sent, not received, so the one counted is the server's.
    EXPECT_EQ(finish(next)->responseCookies.size(), 1u) << "its own, and none of the earlier request";
}

TEST_F(DownloadRealServerTest, RedirectsToAnotherHostLeaveTheCookiesBehind) {
    const auto task = finish(queue()->get(web.url("/away/data.json"), {}, {}, this));
    EXPECT_EQ(task->body, json) << "sent compressed";
    const auto seen = web.requests("data.json", 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].address, "127.0.0.1");
    EXPECT_NE(seen[0].cookie.find("netstate="), std::string::npos);
    EXPECT_EQ(seen[1].address, "127.0.0.2");
    EXPECT_EQ(seen[1].cookie, "");

    EXPECT_EQ(finish(queue()->get(web.url("/loop"), {}, {}, this))->curlCode, CURLE_TOO_MANY_REDIRECTS);

    // A download resumes behind a redirect too.
    const int64_t kept = cancelPartWay("/away/big.bin");
    EXPECT_TRUE(finish(downloadFile("/away/big.bin"))->ok);
    EXPECT_EQ(files::read(dataPath("big")) == first, true);
    // Each download through the redirect is logged as two requests, so the cancelled one and the
    // resumed one make four, and the last is the range at the second host.
    const auto resumed = web.requests("big.bin", 4).back();
    EXPECT_EQ(resumed.address, "127.0.0.2");
    EXPECT_EQ(resumed.range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(finish(queue()->download(web.url("/files/data.json"), dataPath("data"), {}, this))->ok, true);
    EXPECT_EQ(files::read(dataPath("data")), json) << "stored as sent";
}

}  // namespace
}  // namespace qm::test
