#pragma once

#include <concepts>
#include <list>
#include <string>

namespace qm {

// One parameter of a request, an action or a tracked event. The value is always held as text.
struct RequestParamData {
    enum class Type { Text = 1, Int = 2, Int64 = 3 };

    RequestParamData(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    template <std::integral I>
    RequestParamData(std::string name, I value)
        : name(std::move(name)),
          value(std::to_string(value)),
          type(sizeof(I) > sizeof(int) ? Type::Int64 : Type::Int) {}

    std::string name;
    std::string value;
    Type type = Type::Text;
};

// The order is the order on the wire and under the signatures: `{{"type", "stages"}, {"category_id", 7}}`.
using RequestParams = std::list<RequestParamData>;

}  // namespace qm
