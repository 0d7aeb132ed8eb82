#pragma once

#include <string_view>

#include "question/elements/OObject.h"

namespace qm::object {

class OInput;

// What the "type" of an object in question JSON stands for; null for a type that stands for nothing.
// A display element is made from the object's "value", an input (an object with "index") from the whole object.
using ElementFactory = Element (*)(const Json& value, Parser* parser, StyleFlags flags);
using InputFactory = RefPtr<OInput> (*)(const Json& element, Parser* parser, StyleFlags flags);

ElementFactory findElementFactory(std::string_view type);
InputFactory findInputFactory(std::string_view type);

}  // namespace qm::object
