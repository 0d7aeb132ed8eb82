#include "demo/service/Request.h"

#include <algorithm>

namespace qm::demo {

bool Request::has(const std::string& name) const {
    return std::ranges::any_of(params, [&name](const auto& param) { return param.first == name; });
}

std::string Request::param(const std::string& name) const {
    const auto found = std::ranges::find_if(params, [&name](const auto& param) { return param.first == name; });
    return found == params.end() ? std::string() : found->second;
}

std::string Request::cookie(const std::string& name) const {
    const auto found = cookies.find(name);
    return found == cookies.end() ? std::string() : found->second;
}

}  // namespace qm::demo
