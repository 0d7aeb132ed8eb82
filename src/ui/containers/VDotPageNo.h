#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

// The row of dots that shows a pager's current page, placed by its centre.
class VDotPageNo : public Node {
public:
    static RefPtr<VDotPageNo> create();

    VDotPageNo();

    // These two take effect at the next setPage.
    void setImage(const std::string& normal, const std::string& selected);
    void setSep(float distance) { distance_ = distance; }

    // `current` counts from 1.
    void setPage(int current, int count);

private:
    std::string normalFrame_ = "g_dot.png";
    std::string selectedFrame_ = "g_dot_selected.png";
    float distance_ = 50;
};

}  // namespace qm
