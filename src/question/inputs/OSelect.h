#pragma once

#include "question/inputs/ODisplayOption.h"
#include "question/inputs/OInput.h"

namespace qm::object {

// A single choice among stacked options. Its value is the chosen tag, or "".
class OSelect : public OInput {
public:
    using Options = std::vector<RefPtr<ODisplayOption>>;

    // Null without an array "options".
    static RefPtr<OInput> fromJson(const Json& element, Parser* parser, StyleFlags flags);
    OSelect(Options options, Parser* parser, StyleFlags flags, Kind kind = Kind::Choice);

    std::vector<std::string> getOptions() const;

    Json val() const override;
    bool isEmpty() const override { return chosen() == nullptr; }
    // Chooses the option as a tap would. An unknown tag changes nothing.
    void setAnswer(const Json& value) override;
    void setAnswerResult(const Json& answer, const Json& item) override;

    void compose() override;
    void limitSizeWidth(float width) override;

protected:
    // Entries that are not {"tag", "option"} are skipped.
    static Options parseOptions(const Json& element, const char* styleSuffix, Parser* parser, StyleFlags flags);

    const Options& options() const { return options_; }
    virtual void onSelect(ODisplayOption& option);
    // What stands for the option in answers and solutions.
    virtual std::string valueOf(const ODisplayOption& option) const { return option.optionTag(); }
    virtual bool isNamedBy(const ODisplayOption& option, const Json& value) const;

private:
    const ODisplayOption* chosen() const;
    ODisplayOption* optionAt(Vec2 worldPoint) const;
    void listenToTouches();

    Options options_;
    ODisplayOption* pressed_ = nullptr;
};

}  // namespace qm::object
