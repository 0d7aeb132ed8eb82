/*
 * Runs an nginx process for the tests and reads back which requests it received. The constructor
 * fills a folder, then start() picks ports, writes the configuration, spawns the server and waits
 * until it accepts connections. After that the server is steered through files alone: put() and
 * remove() change what it serves, and setPace() leaves marker files that the configuration looks
 * for on each request. The request queries parse the access log, so the log format in the
 * configuration and the field numbers in logged() have to change together.
 */
#include "tests/support/WebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/Text.h"
#include "engine/io/Files.h"

// Handed to posix_spawn, so that the server inherits the environment of the tests.
extern char** environ;

namespace qm::test {
namespace {

using namespace std::chrono_literals;

// Both share one port, because redirects such as /away/ lead from the first address to the second
// at the same port number.
constexpr const char* kAddresses[] = {"127.0.0.1", "127.0.0.2"};
// Full paths, since posix_spawn does not search PATH.
constexpr const char* kPrograms[] = {"/usr/sbin/nginx", "/usr/local/sbin/nginx"};
// Supplies the echo directives of the configuration. If nginx cannot load it, it exits at once,
// and every attempt to start fails.
constexpr const char* kEchoModule = "/usr/lib/nginx/modules/ngx_http_echo_module.so";
// Another process may take a port between freePort() and the server's own bind, so each attempt
// picks new ports.
constexpr int kAttempts = 5;

// %1$s: the folder; %2$d: the port.
constexpr const char* kSecureListening = R"(        listen 127.0.0.1:%2$d ssl;
        listen 127.0.0.2:%2$d ssl;
        ssl_certificate %1$s/cert.pem;
        ssl_certificate_key %1$s/key.pem;
        ssl_protocols TLSv1.2 TLSv1.3;
        ssl_session_cache shared:sessions:1m;
        location ~ ^/secure/(.*)$ { return 307 https://$server_addr:%2$d/$1$is_args$args; })";

// %1$s: the folder; %2$d: the port; %3$s: the echo module; %4$s: the https port's directives, if any.
constexpr const char* kConfiguration = R"(load_module %3$s;
daemon off;
master_process off;
pid %1$s/nginx.pid;
error_log %1$s/error.log warn;
events { worker_connections 128; }
http {
    types { text/html html; application/json json; application/zip zip; }
    default_type application/octet-stream;
    log_format seen escape=none
        '$server_addr	$request_uri	$status	$http_range	$http_if_range	$http_cookie	$connection	'
        '$ssl_session_reused	$scheme	$http_accept_encoding	$request_body';
    access_log %1$s/access.log seen;
    client_body_temp_path %1$s/temp/body;
    proxy_temp_path %1$s/temp/proxy;
    fastcgi_temp_path %1$s/temp/fastcgi;
    uwsgi_temp_path %1$s/temp/uwsgi;
    scgi_temp_path %1$s/temp/scgi;
    gzip on;
    gzip_min_length 1;
    gzip_types application/json;
    map $arg_rate $asked_rate { default 0; ~^[0-9]+k?$ $arg_rate; }
    server {
        listen 127.0.0.1:%2$d;
        listen 127.0.0.2:%2$d;
%4$s
        root %1$s/www;
        set $rate $asked_rate;
        if (-f %1$s/slow) { set $rate 512k; }
        limit_rate $rate;
        location /files/ { if (-f %1$s/silent) { echo_sleep 3600; echo "late"; } }
        location /dated/ { alias %1$s/www/files/; etag off; }
        location /noranges/ { alias %1$s/www/files/; max_ranges 0; }
        location /packed/ { alias %1$s/www/files/; gzip_static always; }
        location /portal/ { error_page 404 =200 /portal.html; }
        location /sorry/ { error_page 404 =200 /sorry.bin; }
        location /broken/ { return 503; }
        location /gone/ { return 404; }
        location = /stall/head { echo_duplicate 1000 "x"; echo_flush; echo_sleep 3600; echo "tail"; }
        location = /stall/silent { echo_sleep 3600; echo "late"; }
        location /away/ { rewrite ^/away/(.*)$ http://127.0.0.2:%2$d/files/$1 redirect; }
        location = /loop { return 302 /loop; }
        location /empty/ { return 204; }
        location ~ ^/moved/(.*)$ { return 307 http://127.0.0.2:%2$d/$1$is_args$args; }
        location ~ ^/hop/(.*)$ { return 307 /$1$is_args$args; }
        location /echo/ { echo_read_request_body; echo_request_body; }
        location /drop/ { return 444; }
        location /once/ { alias %1$s/www/files/; keepalive_requests 1; }
        location /oss/ { default_type application/json; return 200 '{"Code":"InvalidArgument"}'; }
        location /token/ {
            add_header Set-Cookie "gs_token=from-$server_addr; Path=/";
            try_files /token.json =404;
        }
    }
}
)";

std::string findProgram() {
    for (const char* program : kPrograms) {
        if (::access(program, X_OK) == 0) return program;
    }
    throw std::runtime_error("the web server nginx is not installed: run scripts/setup");
}

// A port that is free on both addresses, as far as one can tell before the server takes it.
int freePort() {
    // The first address binds port 0, for which the kernel picks a number, say 40123; the second
    // then asks for that same 40123. If it is taken there, the next attempt begins again from 0.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int port = 0;
        bool free = true;
        for (const char* address : kAddresses) {
            const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in where{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
            ::inet_pton(AF_INET, address, &where.sin_addr);
            // After a failed bind the && skips any further one, so the result stays false for this
            // attempt.
            free = free && ::bind(socket, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
            socklen_t length = sizeof where;
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&where), &length);
            port = ntohs(where.sin_port);
            ::close(socket);
        }
        if (free) return port;
    }
    throw std::runtime_error("no free port on loopback");
}

// Connects without sending a request, so probing leaves no line in the access log that a test
// would count.
bool answers(const char* address, int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    ::inet_pton(AF_INET, address, &where.sin_addr);
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
    ::close(socket);
    return connected;
}

}  // namespace

// An exception here skips the destructor, so start() must leave no child running when it returns
// false or throws.
WebServer::WebServer(Secure secure) : secure_(secure == Secure::Yes) {
    // nginx creates temp/body and its siblings itself, but not the folder above them.
    for (const char* folder : {"www/files", "temp"}) files::makeDirectories(folder_.path(folder));
    if (secure_) makeCertificate();
    put("portal.html", "<html><body><h1>Please sign in to this network</h1></body></html>");
    put("sorry.bin", "sorry");
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (start()) return;
    }
    throw std::runtime_error("nginx does not start: " + files::read(folder_.path("error.log")).value_or(""));
}

WebServer::~WebServer() {
    stop();
}

// An elliptic key, which is quick to make, for both addresses of the server.
void WebServer::makeCertificate() const {
    // Clients match an IP address against subjectAltName, so both are listed there. -nodes leaves
    // the key without a passphrase, which nobody could type for the server.
    const std::string command = format(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1,IP:127.0.0.2 -keyout '%s' -out '%s' 2>'%s'",
        folder_.path("key.pem"), certificate(), folder_.path("error.log"));
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl cannot make a certificate: " +
                                 files::read(folder_.path("error.log")).value_or(""));
}

// Returns false where another attempt with new ports may help, and throws where it would not.
bool WebServer::start() {
    const std::string program = findProgram();
    port_ = freePort();
    // freePort() has already released port_, so the kernel may hand out the same number again.
    // Without https the second port is 0, which never equals port_, and the loop ends after one
    // pass.
    do {
        securePort_ = secure_ ? freePort() : 0;
    } while (securePort_ == port_);
    std::string folder = folder_.path();
    // Drops the trailing separator, as the templates write their own slash after the folder.
    folder.pop_back();
    const std::string secureListening = secure_ ? format(kSecureListening, folder, securePort_) : "";
    files::writeAtomically(folder_.path("nginx.conf"),
                           format(kConfiguration, folder, port_, kEchoModule, secureListening));

    const std::string log = folder_.path("error.log");
    const std::string configuration = folder_.path("nginx.conf");
    // These pointers borrow from the strings above, which must outlive the spawn. -e catches
    // errors that come up before the configuration has been read.
    const char* arguments[] = {program.c_str(),       "-p", folder.c_str(), "-c",
                               configuration.c_str(), "-e", log.c_str(),    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to the same log that the constructor quotes when it gives up. Appending keeps
    // this descriptor and the one nginx opens itself from overwriting each other.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The error comes back as the return value, not in errno.
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot run " + program);

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // With WNOHANG this equals pid_ only once the child has exited, for example because its
        // port was taken. The call also reaps it, so the number is forgotten before the system can
        // give it to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        const bool secureAnswers =
            !secure_ || (answers(kAddresses[0], securePort_) && answers(kAddresses[1], securePort_));
        if (answers(kAddresses[0], port_) && answers(kAddresses[1], port_) && secureAnswers) return true;
        std::this_thread::sleep_for(10ms);
    }
    // Still running but not answering: it has to go before the next attempt overwrites pid_.
    stop();
    return false;
}

void WebServer::stop() {
    // The guard matters, as kill() with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // SIGTERM makes nginx drop replies in progress, even an hour's echo_sleep, so the wait above
    // is short. The process is gone before folder_ is destroyed.
    pid_ = -1;
}

void WebServer::put(const std::string& name, const std::string& bytes, long modified) {
    const std::string path = folder_.path("www/" + name);
    files::writeAtomically(path, bytes);
    if (modified == 0) return;
    // nginx derives both Last-Modified and the ETag from this time, the latter together with the
    // size. Two versions of equal length therefore need different times to get different ETags.
    const utimbuf times{.actime = modified, .modtime = modified};
    ::utime(path.c_str(), &times);
}

// Takes effect without a restart, for requests that begin afterwards. Both markers go first, so at
// most one exists; only its presence counts, not its content. Slow also overrides a rate given in
// the query.
void WebServer::setPace(Pace pace) {
    files::remove(folder_.path("slow"));
    files::remove(folder_.path("silent"));
    if (pace != Pace::Full) files::writeAtomically(folder_.path(pace == Pace::Slow ? "slow" : "silent"), "");
}

void WebServer::remove(const std::string& name) {
    files::remove(folder_.path("www/" + name));
}

std::string WebServer::url(const std::string& path, const std::string& address) const {
    return format("http://%s:%d%s", address, port_, path);
}

std::string WebServer::secureUrl(const std::string& path, const std::string& address) const {
    return format("https://%s:%d%s", address, securePort_, path);
}

// The empty default text is found in every target, and a count of 0 returns after one reading of
// the log.
std::vector<WebServer::Seen> WebServer::requests(const std::string& text, size_t count) const {
    return logged([&text](const std::string& target) { return target.find(text) != std::string::npos; }, count);
}

// For "/files/a" this leaves out "/moved/files/a", which requests() would include.
std::vector<WebServer::Seen> WebServer::requestsTo(const std::string& prefix, size_t count) const {
    return logged([&prefix](const std::string& target) { return target.starts_with(prefix); }, count);
}

// On a timeout it returns what it has found rather than throwing, so callers must check the size
// themselves.
std::vector<WebServer::Seen> WebServer::logged(const std::function<bool(const std::string& target)>& wanted,
                                               size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<Seen> seen;
    do {
        // Each pass reads the whole log again, so keeping earlier results would count them twice.
        seen.clear();
        std::istringstream lines(files::read(folder_.path("access.log")).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            auto fields = split(line, '\t');
            // The log format has 11 fields. Padding keeps the indices below in range for a line
            // caught while it is still being written.
            fields.resize(11);
            if (!wanted(fields[1])) continue;
            // For a resumed TLS session nginx logs "r", for a new one a dot, and over plain http
            // nothing.
            seen.push_back({.address = fields[0],
                            .scheme = fields[8],
                            .target = fields[1],
                            .status = toInt(fields[2]),
                            .range = fields[3],
                            .ifRange = fields[4],
                            .cookie = fields[5],
                            .connection = fields[6],
                            .sessionReused = fields[7] == "r",
                            .acceptEncoding = fields[9],
                            .body = fields[10]});
        }
        if (seen.size() >= count) break;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return seen;
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform.
// Each draw keeps its low 8 bits: seed 5489 first draws 0xD091BB5C, which gives 0x5C.
std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

}  // namespace qm::test
