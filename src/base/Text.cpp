/*
 * Small string helpers that return new strings and leave the caller's text alone. They work on
 * single bytes, with no knowledge of UTF-8.
 */
#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace qm {

std::string detail::formatted(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    char* buffer = nullptr;
    const int length = vasprintf(&buffer, pattern, args);
    va_end(args);
    // On failure the buffer's content is undefined, so it is neither read nor freed.
    if (length < 0) return {};
    std::string text(buffer, static_cast<std::size_t>(length));
    std::free(buffer);
    return text;
}

// In one pass: replacing in place would move the rest of the text at every occurrence.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    auto at = from.empty() ? std::string::npos : text.find(from);
    if (at == std::string::npos) return text;
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t done = 0;
    // The search resumes after the match in the original text: "aaa" with "aa" replaced by "b"
    // gives "ba".
    for (; at != std::string::npos; at = text.find(from, done)) {
        replaced.append(text, done, at - done).append(to);
        done = at + from.size();
    }
    return replaced.append(text, done);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // Each round cuts the piece and its separator off the front, so "a,,b" gives "a", "" and "b".
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const auto& piece : pieces) {
        // Compares addresses, not contents, so a later piece equal to the first still gets its
        // separator.
        if (&piece != &pieces.front()) text += separator;
        text += piece;
    }
    return text;
}

std::string trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char above 127 may have.
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

int toInt(std::string_view text) {
    // The copy supplies the terminating zero that strtoll needs. Out of range, strtoll stops at
    // the ends of long long, and the clamp then narrows to int: "3000000000" gives 2147483647,
    // "12px" gives 12.
    return static_cast<int>(
        std::clamp<long long>(std::strtoll(std::string(text).c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

}  // namespace qm
