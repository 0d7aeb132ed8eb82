#pragma once

#include "base/Json.h"

namespace qm {

// What a task, a stage or a box pays. In JSON each amount is optional.
struct Reward {
    int experiences = 0;
    int coins = 0;
    int gems = 0;

    static Reward of(const Json& holder) {
        return {holder["experiences"].asInt(), holder["coins"].asInt(), holder["gems"].asInt()};
    }

    void writeTo(Json& holder) const {
        holder.at("coins") = coins;
        holder.at("experiences") = experiences;
        holder.at("gems") = gems;
    }

    bool operator==(const Reward&) const = default;
};

}  // namespace qm
