#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/list/Args.h"

namespace qm::art {

// An error that already names the list line at fault.
struct ListError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Place {
    std::filesystem::path file;
    int line = 0;

    std::string text() const { return file.string() + ":" + std::to_string(line); }
    [[noreturn]] void fail(const std::string& message) const { throw ListError(text() + ": error: " + message); }

    // Runs `work` and blames this line for whatever it throws.
    template <typename Work>
    auto blame(Work work) const {
        try {
            return work();
        } catch (const ListError&) {
            throw;
        } catch (const std::exception& error) {
            fail(error.what());
        }
    }
};

// One thing to make: a list line, or one member of the family that a line spells.
struct Entry {
    Place place;
    std::string name;
    std::string size;  // Empty when the line gives none.
    std::vector<Args> layers;
};

// The format is described in resources/art/README.md. Both throw ListError.
std::vector<Entry> parseList(const std::string& text, const std::filesystem::path& file);
std::vector<Entry> readList(const std::filesystem::path& file);

// Parses "recipe arguments + recipe arguments".
std::vector<Args> parseLayers(const std::string& text);

}  // namespace qm::art
