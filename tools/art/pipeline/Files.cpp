/*
 * Wraps file access, child processes, text replacement and temporary folders in small helpers that
 * turn failures into exceptions. runFfmpeg goes through runProgram, and escapeXml through
 * replaceAll. The functions keep no state between calls, while a Scratch object owns one folder
 * from its constructor to its destructor.
 */
#include "tools/art/pipeline/Files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qm::art {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Flushing here brings a failed write to light, which the stream's destructor would swallow. A
    // file that did not open fails the same test.
    if (!(out << content).flush()) throw std::runtime_error("cannot write " + file.string());
}

std::vector<fs::path> filesUnder(const fs::path& folder, const std::string& extension) {
    // A single file is returned whatever its extension.
    if (fs::is_regular_file(folder)) return {folder};
    if (!fs::is_directory(folder)) return {};
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file() && (extension.empty() || item.path().extension() == extension))
            files.push_back(item);
    }
    // Directory iteration has no fixed order, and the plan's fingerprints depend on the order of
    // the lists.
    std::sort(files.begin(), files.end());
    return files;
}

void runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers borrow from `arguments`, which outlives the child's start.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + arguments[0] + "; scripts/setup installs it");
    }
    int status = 0;
    // A status other than 0 covers both a failing exit code and death by a signal.
    if (waitpid(child, &status, 0) < 0 || status != 0) throw std::runtime_error(arguments[0] + " failed");
}

void runFfmpeg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"});
    runProgram(arguments);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Stepping over the inserted text keeps "&" to "&amp;" from matching its own result forever.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string replaceBraces(const std::string& text, const std::function<std::string(const std::string&)>& replace) {
    std::string result;
    size_t at = 0;
    while (true) {
        const size_t open = text.find('{', at);
        const size_t close = text.find('}', open);
        // Without a further complete pair, the rest is copied as it stands, a lone "{" included.
        if (close == std::string::npos) return result + text.substr(at);
        result += text.substr(at, open - at) + replace(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
}

std::string escapeXml(const std::string& text) {
    // "&" goes first, or the entities made for "<" and ">" would be escaped again.
    return replaceAll(replaceAll(replaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

std::string propertyList(const std::string& members) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + members +
           "</dict>\n</plist>\n";
}

Scratch::Scratch() {
    std::string pattern = fs::temp_directory_path() / "quillmoor-art-XXXXXX";
    // mkdtemp puts the real name into `pattern` itself, so the string is stored only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
}

Scratch::~Scratch() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace qm::art
