#pragma once

#include <string>
#include <vector>

namespace qm::bench {

// The figures of one run.
class Report {
public:
    struct Figure {
        std::string key;
        double value;
        double limit;  // NAN for a figure that is only recorded
        std::string meaning;
    };

    void add(Figure figure) { figures_.push_back(std::move(figure)); }
    // Prints, at once, a measurement that lies behind a figure.
    void note(const std::string& line) const;

    std::string table() const;
    std::string json() const;

private:
    std::vector<Figure> figures_;
};

}  // namespace qm::bench
