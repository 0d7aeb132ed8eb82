#pragma once

#include "base/Json.h"
#include "base/RequestParamData.h"

namespace qm {

// Where a parcel goes. In JSON and in requests its parts have these same names.
struct Address {
    std::string receiver;
    std::string mobile;
    std::string address;

    static Address of(const Json& holder) {
        return {holder["receiver"].asString(), holder["mobile"].asString(), holder["address"].asString()};
    }

    Json toJson() const { return {{"address", address}, {"receiver", receiver}, {"mobile", mobile}}; }

    RequestParams appendedTo(RequestParams params) const {
        params.insert(params.end(), {{"receiver", receiver}, {"mobile", mobile}, {"address", address}});
        return params;
    }
};

}  // namespace qm
