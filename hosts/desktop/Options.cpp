/*
 * Turns the command line into an Options value. Parsing starts from the defaults and walks the
 * arguments once, from left to right. Two flags stand alone; the other names are looked up in a
 * table that pairs each with a reader, which stores the value and says whether it is acceptable. A
 * reader may store a value that it then refuses, but this never shows, as a failed parse returns
 * no Options.
 */
#include "hosts/desktop/Options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qm {
namespace {

std::string absolutePath(const std::string& path) {
    std::error_code error;
    return std::filesystem::absolute(path, error);
}

std::string defaultDataDirectory() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/quillmoor";
    const char* home = std::getenv("HOME");
    return absolutePath(std::string(home ? home : ".") + "/.local/share/quillmoor");
}

bool readService(Options& options, const std::string& value) {
    options.serviceUrl = value.substr(0, value.find_last_not_of('/') + 1);
    return options.serviceUrl.starts_with("http://") || options.serviceUrl.starts_with("https://");
}

bool readDataDirectory(Options& options, const std::string& value) {
    options.dataDirectory = absolutePath(value);
    return !value.empty();
}

bool readScreenshot(Options& options, const std::string& value) {
    options.screenshot = absolutePath(value);
    return !value.empty();
}

bool readSize(Options& options, const std::string& value) {
    char extra = 0;
    // The %c catches trailing text: "800x600" fills two fields and passes, "800x600a" fills three
    // and fails. At most five digits are read for each number, so neither can overflow an int.
    return std::sscanf(value.c_str(), "%5dx%5d%c", &options.width, &options.height, &extra) == 2 &&
           std::min(options.width, options.height) >= 160 && std::max(options.width, options.height) <= 8192;
}

bool readNetwork(Options& options, const std::string& value) {
    options.network = value;
    return value == "wifi" || value == "mobile" || value == "none";
}

// `read` returns false to refuse a value; `expected` then ends the error message, after the
// option's name and "takes".
struct ValueOption {
    std::string_view name;
    const char* expected;
    bool (*read)(Options&, const std::string&);
};

constexpr ValueOption kValueOptions[] = {
    {"--service", "an http or https URL", readService}, {"--data-dir", "a directory", readDataDirectory},
    {"--screenshot", "a file name", readScreenshot},    {"--size", "WIDTHxHEIGHT, each from 160 to 8192", readSize},
    {"--network", "wifi, mobile or none", readNetwork},
};

}  // namespace

std::optional<Options> Options::parse(std::span<const std::string> arguments, std::string& error) {
    Options options{.dataDirectory = defaultDataDirectory()};
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& name = *next++;
        const auto* option = std::ranges::find(kValueOptions, name, &ValueOption::name);
        if (name == "--headless") {
            options.headless = true;
        } else if (name == "--help") {
            options.help = true;
        } else if (option == std::end(kValueOptions)) {
            error = "unknown option " + name + " (see --help)";
            return std::nullopt;
        } else if (next == arguments.end() || !option->read(options, *next++)) {
            // Reached when the value is missing as well as when its reader refuses it. The missing
            // one is tested first, since `next` may not be dereferenced at the end.
            error = name + " takes " + option->expected;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace qm
