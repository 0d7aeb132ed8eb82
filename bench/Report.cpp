/*
 * Prints notes as they come and turns the collected figures into a table for the reader and a JSON
 * object keyed by figure. An infinite value stands for a measurement that ended over its cap, and
 * both forms treat it apart.
 */
#include "bench/Report.h"

#include <cmath>
#include <iostream>

#include "base/Json.h"
#include "base/Text.h"

namespace qm::bench {

void Report::note(const std::string& line) const {
    std::cout << "  " << line << std::endl;
}

std::string Report::table() const {
    std::string text = format("%-21s %8s %7s\n", "figure", "value", "limit");
    for (const auto& [key, value, limit, meaning] : figures_) {
        if (std::isinf(value)) {
            text += format("%-21s %8s %7.1f  %-6s  %s\n", key, "> cap", limit, "MISSED", meaning);
        } else if (std::isnan(limit)) {
            text += format("%-21s %8.2f %7s  %-6s  %s\n", key, value, "-", "", meaning);
        } else {
            text +=
                format("%-21s %8.2f %7.1f  %-6s  %s\n", key, value, limit, value <= limit ? "ok" : "MISSED", meaning);
        }
    }
    return text;
}

std::string Report::json() const {
    Json values = Json::object();
    // A figure that ended over its cap has no value.
    for (const Figure& figure : figures_) {
        if (std::isinf(figure.value)) {
            values.SetMember(figure.key, Json());
        } else {
            // Keeps three decimals: 12.34567 becomes 12.346.
            values.SetMember(figure.key, std::round(figure.value * 1000) / 1000);
        }
    }
    return values.dump();
}

}  // namespace qm::bench
