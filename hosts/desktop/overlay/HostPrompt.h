#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace qm {

/// A question from the desktop host, over the whole app. It closes with the answer, and the back key
/// takes the last choice. Of several prompts the newest is answered first.
class HostPrompt : public Layer {
public:
    struct Choice {
        std::string caption;
        std::function<void()> action;
    };
    struct Content {
        /// Marks the prompt as standing in for somebody else's program.
        bool simulated = false;
        std::string title;
        std::string text = {};
        /// A list to pick from, above the choices.
        std::vector<Choice> items = {};
        /// At least one.
        std::vector<Choice> choices;
    };

    static constexpr const char* kName = "host_prompt";

    static RefPtr<HostPrompt> show(const Content& content);

    explicit HostPrompt(const Content& content);

    void onEnter() override;
    void onExit() override;

private:
    // Each fills the card downwards from `top` and gives the top of what comes next.
    float addHeading(Node* card, const Content& content, float top);
    float addText(Node* card, const std::string& text, float top);
    float addItems(Node* card, const std::vector<Choice>& items, float top);
    float addChoices(Node* card, const std::vector<Choice>& choices, float top);

    RefPtr<Node> makeButton(const Choice& choice, Size size, bool primary);
    bool isNewest() const;
    void close(const Choice& choice);

    Choice backChoice_;
};

}  // namespace qm
