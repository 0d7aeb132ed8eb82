#pragma once

#include "tools/art/list/List.h"
#include "tools/art/paint/Stock.h"

namespace qm::art {

// Pixels per design unit of every picture that is loaded without a sheet.
inline constexpr double kContentScale = 0.59270835;

// A list entry understood as a stack of recipes. Every failure is a ListError.
class Picture {
public:
    explicit Picture(const Entry& entry);

    int pixelWidth(double scale) const;
    int pixelHeight(double scale) const;
    // `phase` runs from 0 to 1 through an animation.
    Image render(const Stock& stock, double scale, double phase = 0) const;
    // Equal for pictures that come out alike.
    static std::string identity(const Entry& entry);

private:
    Entry entry_;
    double width_ = 0;
    double height_ = 0;
    bool inPixels_ = false;
};

}  // namespace qm::art
