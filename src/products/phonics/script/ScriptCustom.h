#pragma once

#include "base/Json.h"
#include "products/phonics/script/Script.h"

namespace qm {

// A node whose whole behaviour is the onStart and onEnd that a scene gives it. Someone must end it.
class ScriptCustom : public Script {
public:
    static RefPtr<ScriptCustom> create(Json data, Json params) {
        return makeRef<ScriptCustom>(std::move(data), std::move(params));
    }

    ScriptCustom(Json record, Json node) : data(std::move(record)), params(std::move(node)) {}

    // The content record that the node names, and the node's own JSON.
    const Json data;
    const Json params;
};

}  // namespace qm
