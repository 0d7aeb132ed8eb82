#pragma once

#include "question/inputs/OSelect.h"

namespace qm::object {

// A choice of any number of options. Its value is their tags in option order, and it never counts itself as done.
class OMultiSelect : public OSelect {
public:
    using OSelect::OSelect;
    static RefPtr<OInput> fromJson(const Json& element, Parser* parser, StyleFlags flags);

    Json val() const override;
    void setAnswer(const Json& value) override;
    Json display(const Json& value) const override;

protected:
    void onSelect(ODisplayOption& option) override;
};

}  // namespace qm::object
