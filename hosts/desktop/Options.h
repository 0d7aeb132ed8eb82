#pragma once

#include <optional>
#include <span>
#include <string>

namespace qm {

// The desktop program's command line; usage.txt describes it.
struct Options {
    std::string serviceUrl;  // empty for the demo service
    std::string dataDirectory;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    std::string network = "wifi";
    bool headless = false;
    bool help = false;

    // Nothing for a bad command line; `error` then says in one line what is wrong.
    static std::optional<Options> parse(std::span<const std::string> arguments, std::string& error);
};

}  // namespace qm
