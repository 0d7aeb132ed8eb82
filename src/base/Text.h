#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

namespace detail {
std::string formatted(const char* pattern, ...);

inline const char* formatArgument(const std::string& text) {
    return text.c_str();
}
template <class T>
requires std::is_scalar_v<T> T formatArgument(T value) {
    return value;
}
}  // namespace detail

// printf into a string; "%s" also takes a std::string. The pattern must be our own text, never the service's.
template <class... Args>
std::string format(const char* pattern, const Args&... args) {
    return detail::formatted(pattern, detail::formatArgument(args)...);
}

// Every occurrence from the left, in time linear in the text; what is put in is not searched again. An empty `from`
// changes nothing.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);
// Empty pieces are kept; an empty text has one.
std::vector<std::string> split(std::string_view text, char separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
// Without ASCII white space at either end.
std::string trimmed(std::string_view text);
// With its ASCII letters in lower case.
std::string lowered(std::string_view text);
// The leading decimal integer, or 0; held to the range of int.
int toInt(std::string_view text);

}  // namespace qm
