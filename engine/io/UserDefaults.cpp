/*
 * Loads the whole file into a map when constructed, answers reads from the map, and writes the
 * whole file again on each real change. Numbers and flags are stored as text through setString and
 * parsed on each read.
 */
#include "engine/io/UserDefaults.h"

#include <charconv>
#include <iomanip>
#include <sstream>

#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"

namespace qm {
namespace {

// from_chars leaves `fallback` as it is when the text has no number or one out of range for T. It
// stops at the first character that does not fit, so "12px" gives 12.
template <class T>
T parsed(const std::string& text, T fallback) {
    std::from_chars(text.data(), text.data() + text.size(), fallback);
    return fallback;
}

}  // namespace

// The file has a line for each value: its key and its text, both quoted.
UserDefaults::UserDefaults() {
    // The writable path is read only here, so it must be set before the first getInstance. Without
    // it path_ stays empty and save does nothing.
    const auto& directory = FileUtils::getInstance()->writablePath();
    if (directory.empty()) return;
    path_ = directory + "user_defaults.txt";
    std::istringstream lines(files::read(path_).value_or(""));
    // Stops at the first pair that cannot be read; a key that occurs twice keeps its later value.
    for (std::string key, value; lines >> std::quoted(key) >> std::quoted(value);) values_[key] = value;
}

void UserDefaults::save() const {
    if (path_.empty()) return;
    std::ostringstream lines;
    for (const auto& [key, value] : values_) lines << std::quoted(key) << ' ' << std::quoted(value) << '\n';
    files::writeAtomically(path_, lines.str());
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : fallback;
}

int UserDefaults::getInt(const std::string& key, int fallback) const {
    return parsed(getString(key), fallback);
}

std::int64_t UserDefaults::getInt64(const std::string& key, std::int64_t fallback) const {
    return parsed(getString(key), fallback);
}

double UserDefaults::getDouble(const std::string& key, double fallback) const {
    return parsed(getString(key), fallback);
}

bool UserDefaults::getBool(const std::string& key, bool fallback) const {
    // The fallback passes through as 0 or 1, and any stored number but 0 is true.
    return getInt(key, fallback) != 0;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    // An equal value costs no file write. `has` comes first because values_[key] would insert a
    // missing key.
    if (has(key) && values_[key] == value) return;
    values_[key] = value;
    save();
}

void UserDefaults::setInt(const std::string& key, std::int64_t value) {
    setString(key, std::to_string(value));
}

void UserDefaults::setDouble(const std::string& key, double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that parses back to the same double,
    // such as "0.1".
    setString(key, {text, std::to_chars(text, std::end(text), value).ptr});
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setInt(key, value);
}

void UserDefaults::remove(const std::string& key) {
    if (values_.erase(key)) save();
}

}  // namespace qm
