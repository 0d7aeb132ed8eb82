#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qm::art {

namespace fs = std::filesystem;

// Everything here throws std::runtime_error on failure.
std::string readFile(const fs::path& file);
void writeFile(const fs::path& file, const std::string& content);
// The files under `folder` (or the file itself), sorted; none when it does not exist.
std::vector<fs::path> filesUnder(const fs::path& folder, const std::string& extension = "");

// Runs a program from PATH, without a shell, and waits for it.
void runProgram(const std::vector<std::string>& arguments);
void runFfmpeg(std::vector<std::string> arguments);

std::string replaceAll(std::string text, const std::string& from, const std::string& to);
// Replaces each "{inside}" by what `replace` makes of the inside.
std::string replaceBraces(const std::string& text, const std::function<std::string(const std::string&)>& replace);
std::string escapeXml(const std::string& text);
// A whole property list whose root dictionary holds `members`.
std::string propertyList(const std::string& members);

// A temporary folder that goes with the object.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path operator/(const std::string& name) const { return folder_ / name; }

private:
    fs::path folder_;
};

}  // namespace qm::art
