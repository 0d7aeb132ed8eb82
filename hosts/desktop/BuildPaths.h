#pragma once

#include <string>

// Where this build keeps what the desktop host and the tests read. No trailing "/".
namespace qm::buildPaths {

std::string source();
std::string binary();

inline std::string resources() {
    return binary() + "/resources";
}
inline std::string demoFiles() {
    return binary() + "/demo-files";
}
inline std::string demoContent() {
    return source() + "/demo/content";
}

}  // namespace qm::buildPaths
