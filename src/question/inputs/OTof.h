#pragma once

#include "question/inputs/OSelect.h"

namespace qm::object {

// True or false. Its value is "T", "F" or "".
class OTof : public OSelect {
public:
    using OSelect::OSelect;
    static RefPtr<OInput> fromJson(const Json& element, Parser* parser, StyleFlags flags);

    // "T" and "F" are shown as the tags of the options that the pupil saw.
    Json display(const Json& value) const override;

protected:
    std::string valueOf(const ODisplayOption& option) const override { return option.optionTag() == "A" ? "T" : "F"; }
    bool isNamedBy(const ODisplayOption& option, const Json& value) const override;
};

}  // namespace qm::object
