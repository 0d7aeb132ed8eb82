#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

// One tile of the mall's grids: a good with its price, or an owned item with its count.
class GoodTile : public Node {
public:
    enum class Kind { Good, Item };

    GoodTile(const Json& data, Kind kind);

    // Makes a newly bought item throb and twinkle.
    void startSparkling();
    void stopSparkling();

private:
    void addPrice(const Json& good);
};

}  // namespace qm
