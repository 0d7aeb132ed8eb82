#include "net/HttpTransfer.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>

#include "base/Text.h"
#include "base/UrlEncode.h"
#include "base/UrlHost.h"
#include "engine/io/Files.h"
#include "net/ConnectionPool.h"
#include "net/FileKinds.h"
#include "net/Origin.h"
#include "net/PartialFile.h"
#include "net/VDataRequestTask.h"

namespace qm {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 20;
constexpr long kFirstFailureStatus = 300;

using Handle = ConnectionPool::Handle;
using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Handle openHandle(const VDataRequestTask& task, const std::string& address) {
    const bool withCookies = task.captureCookies;
    Handle handle = task.connections ? task.connections->take(address, withCookies) : ConnectionPool::single();
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(task.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(task.totalTimeout));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    // A handle keeps the connection of its last hop for the next transfer, and no other.
    curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!task.trustedCertificates.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, task.trustedCertificates.c_str());
    if (!task.proxy.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, task.proxy.c_str());
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    }
    return handle;
}

bool perform(CURL* curl, VDataRequestTask& task) {
    task.curlCode = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &task.responseCode);
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &task.totalTime);
    return task.curlCode == CURLE_OK && task.responseCode < kFirstFailureStatus;
}

std::string queryText(const VDataRequestTask& task) {
    std::string text;
    for (const auto& param : task.params) text += urlencode(param.name) + "=" + urlencode(param.value) + "&";
    return text;
}

std::string addressWithQuery(const std::string& url, const std::string& query) {
    if (query.empty()) return url;
    return url + (url.find('?') == std::string::npos ? "?&" : "&") + query;
}

// A header of our own rather than CURLOPT_COOKIE: curl keeps only the former from the other hosts
// that a redirect may lead to.
TextList cookieHeader(const VDataRequestTask& task) {
    std::string cookies;
    for (const auto& [name, value] : task.requestCookies) cookies += urlencode(name) + "=" + urlencode(value) + ";";
    return {cookies.empty() ? nullptr : curl_slist_append(nullptr, ("Cookie: " + cookies).c_str()),
            curl_slist_free_all};
}

std::string unescape(CURL* curl, const std::string& text) {
    int length = 0;
    const std::unique_ptr<char, decltype(&curl_free)> plain(curl_easy_unescape(curl, text.c_str(), 0, &length),
                                                            curl_free);
    return plain ? std::string(plain.get(), static_cast<size_t>(length)) : std::string();
}

// Each line reads: domain, subdomain flag, path, secure, expiry, name, value.
void collectCookies(CURL* curl, VDataRequestTask& task) {
    constexpr size_t kName = 5;
    constexpr size_t kValue = 6;
    curl_slist* first = nullptr;
    curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &first);
    const TextList lines(first, curl_slist_free_all);
    for (const curl_slist* line = first; line; line = line->next) {
        std::vector<std::string> fields;
        std::istringstream stream(line->data);
        for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
        fields.resize(kValue + 1);
        task.responseCookies[unescape(curl, fields[kName])] = unescape(curl, fields[kValue]);
    }
}

struct OriginGuard {
    CURL* curl;
    Origin origin;
};

// Runs before each request of a transfer is sent, so it sees every redirect. Besides its own origin, a request may
// go to https on its own host: a certificate for that host speaks for it, and the move makes the transfer safer.
int refuseOtherOrigin(void* context, char*, char*, int, int) {
    const auto& guard = *static_cast<const OriginGuard*>(context);
    const char* url = nullptr;
    curl_easy_getinfo(guard.curl, CURLINFO_EFFECTIVE_URL, &url);
    const Origin hop = originOf(url ? url : "");
    const bool mayGo =
        !guard.origin.empty() && hop.host == guard.origin.host && (hop == guard.origin || hop.scheme == "https");
    return mayGo ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

size_t appendToBody(char* bytes, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

void performRequest(VDataRequestTask& task) {
    const bool isPost = task.kind == VDataRequestTask::Kind::Post;
    const std::string query = queryText(task);
    const TextList headers = cookieHeader(task);
    const Handle handle = openHandle(task, isPost ? task.url : addressWithQuery(task.url, query));
    CURL* curl = handle.get();
    if (isPost) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, query.c_str());
        // A form may change what the service holds (an answer, a purchase, a code redeemed), so it never goes out
        // twice. curl sends a request again on a new connection when a kept one closes before the reply, though the
        // server may have taken it; on a connection of its own, which nothing else uses after it, it is sent once.
        curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    }
    if (task.captureCookies) curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, task.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &task.body);
    // What signs the pupil in goes nowhere but where it was sent, and a token is taken only from there.
    OriginGuard guard{curl, originOf(task.url)};
    if (task.keepsToItsOrigin()) {
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, refuseOtherOrigin);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, &guard);
        // curl drops the cookies on a move to another scheme or port. The guard lets this request go nowhere but
        // its own host, where the move to https must keep the token.
        curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 1L);
    }

    task.body.clear();
    task.ok = perform(curl, task);
    if (task.captureCookies) collectCookies(curl, task);
}

constexpr long kPartialContent = 206;
constexpr long kSlowForAnHour = 3600;  // seconds

std::string replyHeader(CURL* curl, const char* name) {
    curl_header* header = nullptr;
    // -1: the last reply, the one after every redirect.
    return curl_easy_header(curl, name, 0, CURLH_HEADER, -1, &header) == CURLHE_OK ? header->value : "";
}

// What names the version of the file in the reply. A weak tag cannot ask for a range.
std::string validatorOf(CURL* curl) {
    const std::string tag = replyHeader(curl, "ETag");
    return !tag.empty() && !tag.starts_with("W/") ? tag : replyHeader(curl, "Last-Modified");
}

int64_t rangeStart(CURL* curl) {
    // "bytes 100-199/200"
    const std::string range = replyHeader(curl, "Content-Range");
    const size_t digits = range.find_first_of("0123456789");
    return range.starts_with("bytes ") && digits == 6 ? std::strtoll(range.c_str() + digits, nullptr, 10) : -1;
}

// The length of the whole file in a range: "bytes 100-199/200"; -1 when it is unknown ("bytes 100-199/*").
int64_t rangeTotal(CURL* curl) {
    const std::string range = replyHeader(curl, "Content-Range");
    const std::string_view digits = std::string_view(range).substr(std::min(range.size(), range.rfind('/') + 1));
    const bool isLength = range.starts_with("bytes ") && range.find('/') != std::string::npos && !digits.empty() &&
                          digits.size() < 19 && digits.find_first_not_of("0123456789") == std::string_view::npos;
    return isLength ? std::strtoll(digits.data(), nullptr, 10) : -1;
}

// Whether the body is sent in a coding of its own, such as gzip, rather than as the file's bytes.
bool isEncoded(CURL* curl) {
    const std::string coding = lowered(trimmed(replyHeader(curl, "Content-Encoding")));
    return !coding.empty() && coding != "identity";
}

// The length of the whole file in a refusal of a range: "bytes */200".
int64_t completeLength(CURL* curl) {
    constexpr std::string_view kPrefix = "bytes */";
    const std::string range = replyHeader(curl, "Content-Range");
    const std::string_view digits = std::string_view(range).substr(std::min(range.size(), kPrefix.size()));
    const bool isLength = range.starts_with(kPrefix) && !digits.empty() && digits.size() < 19 &&
                          digits.find_first_not_of("0123456789") == std::string_view::npos;
    return isLength ? std::strtoll(digits.data(), nullptr, 10) : -1;
}

// A web page where a file was asked for is what captive portals and misrouted servers send.
bool isUnwantedWebPage(CURL* curl, const std::string& localPath) {
    const char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    const std::string_view media = type ? std::string_view(type) : std::string_view();
    if (lowered(trimmed(media.substr(0, media.find(';')))) != "text/html") return false;
    const std::string name = lowered(localPath);
    return !name.ends_with(".html") && !name.ends_with(".htm");
}

// How a download takes the reply: into its partial file, after what an earlier transfer left there
// only when the server sent the range of the same version.
struct Reception {
    VDataRequestTask& task;
    CURL* curl;
    PartialFile& file;
    int64_t resumeFrom;
    bool decided = false;
    bool accepted = false;
    bool refused = false;       // a retry would be refused too, so nothing of this transfer is kept
    bool otherVersion = false;  // the range of another version than the partial file's
    bool stalled = false;
    int64_t lastReceived = -1;
    std::chrono::steady_clock::time_point lastArrival;

    // Decided once the body of the last reply begins, or once the transfer ends without one.
    bool begin() {
        if (std::exchange(decided, true)) return accepted;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // The body of an error status is a page about it, which is dropped.
        if (status >= kFirstFailureStatus) return false;
        if (isUnwantedWebPage(curl, task.localPath)) {
            refused = true;
        } else if (status == kPartialContent) {
            // A server that ignores If-Range sends the range of whatever version it holds now, and a date names a
            // version only to the second: a whole file of another length is another version. The partial file
            // holds the file's own bytes, which an encoded range is not.
            const int64_t length = file.wholeLength();
            otherVersion = resumeFrom == 0 || rangeStart(curl) != resumeFrom || validatorOf(curl) != file.validator() ||
                           (length >= 0 && rangeTotal(curl) != length) || isEncoded(curl);
            refused = otherVersion;
        } else {
            // The whole file, from its first byte: the server ignored the range, or the file changed. An encoded
            // one is stored decoded, and its length and version are those of the encoding, not of the bytes
            // stored: what it leaves is not resumed.
            task.resumeOffset = 0;
            curl_off_t length = -1;
            curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            const bool encoded = isEncoded(curl);
            refused = !file.restart(task.url, encoded ? std::string() : validatorOf(curl), encoded ? -1 : length);
        }
        accepted = !refused;
        return accepted;
    }

    // A partial file that already holds every byte (the app ended before it was renamed) asks for a
    // range past the end. The server refuses it with the length of the whole file, and only for the
    // version that If-Range names: for another one it sends the whole new file.
    bool holdsEveryByte() const {
        constexpr long kRangeNotSatisfiable = 416;
        if (task.curlCode != CURLE_OK || task.responseCode != kRangeNotSatisfiable || resumeFrom == 0) return false;
        const std::string validator = validatorOf(curl);
        const bool ofThatLength = file.wholeLength() < 0 || file.wholeLength() == resumeFrom;
        return completeLength(curl) == resumeFrom && ofThatLength &&
               (validator.empty() || validator == file.validator());
    }
};

// What one request of a download came to.
struct Verdict {
    bool transferred = false;
    bool accepted = false;
    bool refused = false;
    bool otherVersion = false;
    bool saysEmpty = false;  // a whole file, of length 0
};

size_t appendToFile(char* bytes, size_t size, size_t count, void* context) {
    auto& reception = *static_cast<Reception*>(context);
    if (!reception.begin()) return reception.refused ? 0 : size * count;
    return reception.file.append(bytes, size * count);
}

int watchProgress(void* context, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto& reception = *static_cast<Reception*>(context);
    auto& task = reception.task;
    const auto now = std::chrono::steady_clock::now();
    if (received != reception.lastReceived) {
        reception.lastReceived = received;
        reception.lastArrival = now;
    }
    reception.stalled = task.stallTimeout.count() > 0 && now - reception.lastArrival >= task.stallTimeout;
    if (reception.stalled) return 1;
    if (task.noProgress) return 0;

    task.totalBytes = total;
    task.receivedBytes = received;
    // A whole file is let through: left as a partial one, its resume would ask for a range that does not exist.
    const bool whole = total > 0 && received >= total;
    return task.cancelled && !whole ? 1 : 0;
}

// Each reply of a redirected transfer starts with its status line.
size_t noticeReply(char* bytes, size_t size, size_t count, void* context) {
    if (std::string_view(bytes, size * count).starts_with("HTTP/")) static_cast<Reception*>(context)->decided = false;
    return size * count;
}

// Runs before each request of a transfer is sent, so it sees every redirect.
int refuseInsecureHop(void* curl, char*, char*, int, int) {
    const char* url = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &url);
    return url && isSecureUrl(url) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

Verdict fetch(VDataRequestTask& task, PartialFile& file, int64_t resumeFrom) {
    task.resumeOffset = resumeFrom;
    const Handle handle = openHandle(task, task.url);
    CURL* curl = handle.get();
    Reception reception{.task = task, .curl = curl, .file = file, .resumeFrom = resumeFrom};
    const std::string range = std::to_string(resumeFrom) + "-";
    // Should the file have changed since, the server sends the whole of the new one.
    const TextList headers(
        resumeFrom > 0 ? curl_slist_append(nullptr, ("If-Range: " + file.validator()).c_str()) : nullptr,
        curl_slist_free_all);
    if (resumeFrom > 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    // A whole file may come encoded, as CDNs of precompressed files send it, and is decoded; a range continues the
    // file's own bytes, so it asks for them as they are, and an encoded one is refused rather than decoded.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, resumeFrom > 0 ? "identity" : "");
    if (resumeFrom > 0) curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, noticeReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reception);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
    // The watch runs for every download; only with progress on does it report and cancel.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &reception);
    // Any speed limit wakes a silent transfer every second, so that the watch sees the silence. The
    // limit itself is beside the point.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kSlowForAnHour);
    if (task.secureOnly) {
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, refuseInsecureHop);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, curl);
    }

    Verdict verdict{.transferred = perform(curl, task)};
    if (reception.stalled) task.curlCode = CURLE_OPERATION_TIMEDOUT;
    // A reply without a body is decided here.
    verdict.accepted = verdict.transferred ? reception.begin() : reception.holdsEveryByte();
    verdict.refused = reception.refused;
    verdict.otherVersion = reception.otherVersion;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    constexpr long kOk = 200;
    verdict.saysEmpty = verdict.transferred && task.responseCode == kOk && length == 0;
    return verdict;
}

// Nothing at all takes the place of no file but one known to be empty, and only where no file is yet.
bool mayStoreNothing(const VDataRequestTask& task, const Verdict& verdict) {
    return (task.mayBeEmpty || verdict.saysEmpty) && files::size(task.localPath) <= 0;
}

void performDownload(VDataRequestTask& task) {
    if (task.localPath.empty() || (task.secureOnly && !isSecureUrl(task.url))) return;
    PartialFile file(VDataRequestTask::partialPath(task.localPath));
    if (!file.isOpen()) return;
    // Bytes of an unknown version, or of another URL, are fetched again.
    Verdict verdict = fetch(task, file, file.isResumableFrom(task.url) ? file.initialSize() : 0);
    // Then they belong to no version that the server still has.
    if (verdict.otherVersion && file.restart(task.url, {}, -1)) verdict = fetch(task, file, 0);

    const bool written = file.close();
    // A reply of another kind than the file's name says is an error that was sent as a file.
    const bool rightKind =
        file.size() == 0 || holdsTheKindItsNamesSay(task.localPath, task.url, file.head(kKindHeadBytes));
    const bool hasFile = file.size() > 0 || mayStoreNothing(task, verdict);
    // The file at the local path is replaced only by a whole new one, and stays when anything fails.
    task.ok = verdict.accepted && written && rightKind && hasFile && file.moveTo(task.localPath);
    if (task.ok) return;

    // Only an interrupted transfer can be resumed. Anything else would fail the same way again.
    const bool refused = verdict.refused || !rightKind || task.responseCode >= kFirstFailureStatus;
    if (verdict.transferred || refused || !written) file.discard();
}

}  // namespace

void performTransfer(VDataRequestTask& task) {
    if (task.kind == VDataRequestTask::Kind::Download) {
        performDownload(task);
    } else {
        performRequest(task);
    }
}

}  // namespace qm
