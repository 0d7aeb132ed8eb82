#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/art/paint/Canvas.h"

namespace qm::art {

enum class Fit { Contain, Cover, Stretch };

// The hand-written drawings: every .svg file by its stem, and every line of a .glyphs file by its first word.
// Drawings whose name starts with '_' hold definitions that the others may refer to as "#p-...".
class Stock {
public:
    using Values = std::map<std::string, std::string>;

    void addFolder(const std::filesystem::path& folder);
    bool has(const std::string& name) const { return drawings_.contains(name); }
    // The drawing's parameters with their defaults.
    Values parameters(const std::string& name) const;
    void draw(Canvas& canvas, const Box& box, const std::string& name, const Values& values, Fit fit) const;
    // The source of every drawing that the layers may use, to tell when they must be drawn again.
    std::string sourcesFor(const std::vector<Args>& layers) const;

private:
    void add(const std::string& name, std::string svg, const std::filesystem::path& file);
    std::string source(const std::string& name) const;

    std::map<std::string, std::string> drawings_;
    std::string sharedDefinitions_;
};

// Renders a complete SVG document.
void drawSvg(Canvas& canvas, const Box& box, const std::string& svg, Fit fit);

}  // namespace qm::art
