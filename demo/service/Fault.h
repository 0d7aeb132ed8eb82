#pragma once

#include <string>

namespace qm::demo {

// A way for the service to misbehave: service.addFault(Fault::status(503).on("sync_data").once()).
struct Fault {
    enum class Kind { Status, HtmlBody, Cut, Stall, Delay, Redirect };
    static constexpr int kAlways = -1;

    // Answers with that HTTP status and handles nothing.
    static Fault status(int code) { return {Kind::Status, code}; }
    // Answers 200 with a web page, as a captive portal does, and handles nothing.
    static Fault htmlBody() { return {Kind::HtmlBody}; }
    // Handles the request, then closes the connection after that many bytes of the body.
    static Fault cutAfter(int bytes) { return {Kind::Cut, bytes}; }
    // Sends that many bytes of the body and holds the rest back until the faults are cleared.
    static Fault stallAfter(int bytes) { return {Kind::Stall, bytes}; }
    // Waits before handling the request, at most until the faults are cleared.
    static Fault delay(int milliseconds) { return {Kind::Delay, milliseconds}; }
    // Waits until the faults are cleared.
    static Fault hold() { return delay(3'600'000); }
    // Answers 302 and handles nothing.
    static Fault redirect(std::string url) { return {Kind::Redirect, 302, std::move(url)}; }

    // Only for requests whose path contains `text`, or whose "type" parameter equals it.
    Fault on(std::string text) const { return {kind, amount, location, std::move(text), remaining}; }
    Fault times(int count) const { return {kind, amount, location, match, count}; }
    Fault once() const { return times(1); }

    Kind kind = Kind::Status;
    int amount = 0;
    std::string location = {};
    std::string match = {};
    int remaining = kAlways;
};

}  // namespace qm::demo
