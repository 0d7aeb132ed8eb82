#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm::demo {

// One HTTP request as it reached the service.
struct Request {
    std::string method;
    std::string path;                                         // "/cr/service/act.php"
    std::string target;                                       // the path with its query, undecoded
    std::vector<std::pair<std::string, std::string>> params;  // the query's, then the form's, in order
    std::map<std::string, std::string> cookies;
    std::string userAgent;
    std::string range;  // the Range header

    bool has(const std::string& name) const;
    // Each is empty when absent.
    std::string param(const std::string& name) const;
    std::string cookie(const std::string& name) const;
};

}  // namespace qm::demo
