// The service's real replies (with their questions, markup and scripts) and the real book, spoilt, on every screen
// that the monkey reaches.

#include "base/Text.h"
#include "demo/service/Zip.h"
#include "engine/io/Files.h"
#include "hosts/desktop/BuildPaths.h"
#include "tests/journeys/monkey/Monkey.h"
#include "tests/journeys/monkey/Spoiler.h"
#include "tests/support/Answering.h"
#include "ui/text/VHtml.h"

namespace qm::test {
namespace {

// If these were always spoilt, few outings would get further.
bool isOnEveryWayIn(const demo::Request& request) {
    const std::string type = request.param("type");
    return type == "phone_login" || type == "navigation_v3" || request.path.ends_with("get_config.php");
}

// Spoils the replies and the book anew before an outing, and leaves the roaming itself to Monkey.
class EnduranceJourney : public Monkey {
protected:
    EnduranceJourney() {
        eventsPerOuting = 12;
        // Spoilt ids and names lead to things that do not exist, and to records signed for another user.
        allowsWrongRequests = true;
    }
    ~EnduranceJourney() override {
        // Spoilt names can ask for files that do not exist, which is no failure here. They are
        // forgotten after shutDown(), so that names it may add go too, and before the base
        // destructors run.
        shutDown();
        missingResources.clear();
    }

    void beforeOuting() override {
        // About one outing in four has even its way in spoilt; the others keep the replies of
        // isOnEveryWayIn() whole.
        spoilReplies(dice.chance(0.25f));
        spoilBook();
    }

private:
    // Requests overtake one another, so each kind has a sequence of its own.
    void spoilReplies(bool fromTheStart) {
        // The salt and the counters belong to this one rewriter, so a new outing numbers its
        // replies from 1 again under a new salt.
        service.rewriteReplies([fromTheStart, salt = dice.below(1 << 30), counts = std::map<std::string, int>()](
                                   const demo::Request& request, Json& reply) mutable {
            const std::string kind = request.path + " " + request.param("type");
            // With salt 7, the third reply of kind K is seeded from the text "7 K 3", whatever
            // other replies came in between. std::hash may differ between standard libraries, so a
            // seed is repeatable only with the same one.
            const auto replySeed = std::hash<std::string>()(format("%d %s %d", salt, kind, ++counts[kind]));
            // One reply in five is left whole. The inverted seed gives this choice a sequence
            // apart from the one Spoiler draws from.
            if ((!fromTheStart && isOnEveryWayIn(request)) || Dice(~replySeed).chance(0.2f)) return;
            const auto names = Spoiler(replySeed).spoilReply(reply);
            if (isTracing()) std::cerr << "    spoilt" + kind + ": " + join({names.begin(), names.end()}, " ") + "\n";
        });
    }

    void spoilBook() {
        Json book = Json::parse(files::read(buildPaths::demoContent() + "/reading/book.json").value());
        // The parsed tree is spoilt rather than its text, so the damage lies in the values and the
        // app gets past the parsing to use them.
        Spoiler(dice.below(1 << 30)).spoil(book);
        std::vector<demo::ZipEntry> entries{{"book.json", book.dump()}};
        for (const char* name : {"bookshow/page1.jpg", "bookshow/page2.jpg", "bookshow/page7.gif", "unit1.mp3"}) {
            std::string bytes = files::read(buildPaths::demoFiles() + "/reading/book/" + name).value();
            // One file in five is cut to a length drawn below its full size, so a picture or the
            // sound can break off anywhere.
            if (dice.chance(0.2f)) bytes.resize(dice.below(bytes.size()));
            entries.push_back({name, std::move(bytes)});
        }
        service.addFile("reading/book.zip", demo::makeZip(entries));
    }
};

TEST_F(EnduranceJourney, SpoiltRepliesGiveAToastOrASparserScreen) {
    roam(900);
    // Without this, replies that shut the monkey out early would let the test pass with little
    // seen.
    EXPECT_GE(screensMet(), 25);
}

// Each level of depth allows one more level of nested tags, and at depth 0 only text is put in, so
// the recursion ends. A depth of 3 gives at most four tags inside one another, each with up to
// three parts. Even "br" and "img" get contents and a closing tag.
std::string randomMarkup(Dice& dice, int depth) {
    const std::string tag = dice.oneOf({"div", "p", "span", "img", "br", "table"});
    std::string markup = "<" + tag;
    for (const char* name :
         {"width", "height", "fontSize", "lineHeight", "minWidth", "color", "textAlign", "fontName", "file"}) {
        if (!dice.chance(0.25f)) continue;
        // The value is drawn without regard to the name, so a width may be "center" and a colour
        // "1e38".
        markup +=
            format(" %s='%s'", name,
                   dice.oneOf({"", "0", "-40", "0.001", "48", "5000", "3e9", "1e38", "nan", "inf", "#f", "center"}));
    }
    markup += ">";
    for (int parts = dice.below(4); parts > 0; --parts) {
        // The two bytes "\xe4\xb8" begin a three-byte UTF-8 character that is never finished, and
        // the 200 letters have no place to break a line.
        markup += depth > 0 && dice.chance(0.6f) ? randomMarkup(dice, depth - 1)
                                                 : dice.oneOf<std::string>({"，分数 and words🙂", " ", "\n",
                                                                            "&#0;", "\xe4\xb8", std::string(200, 'W')});
    }
    return markup + "</" + tag + ">";
}

// Questions and markup need no way through the app, so there is time for thousands.
class HostileContent : public ScreenTest {
protected:
    HostileContent() { loadStartUpSheets(); }
    ~HostileContent() override { missingResources.clear(); }

    // Steps and draws the node, as some faults show only then, and clears the stage for the next
    // one.
    void show(const RefPtr<Node>& node) {
        stage()->addChild(node);
        advance(0.03f);
        drawsSomething();
        stage()->removeAllChildren();
    }

    // All choices of a test come from this one sequence, so what a round shows depends on the
    // rounds before it and cannot be had by running that round alone.
    Dice dice = Dice(enduranceSeed());
};

TEST_F(HostileContent, SpoiltQuestionsAreShownAnsweredAndMarked) {
    std::vector<Json> bank;
    for (const char* topic : {"algebra", "arithmetic", "chemistry", "fractions", "senior_math"}) {
        const Json questions = questionBank(topic);
        for (const Json& question : questions.elements()) {
            // There is no service to fetch pictures from.
            if (question.dump().find("{base}") == std::string::npos) bank.push_back(question);
        }
    }
    for (int round = 0; round < 600 * enduranceFactor(); ++round) {
        Json record = dice.oneOf(bank);
        Spoiler(dice.below(1 << 30)).spoil(record);
        Json answers = Json::array();
        // The answers come from the spoilt record's own solution, so they are as odd as the
        // question that has to take them.
        for (const Json& item : record["solution"].elements()) answers.PushBack(item["value"]);

        const auto parser = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, 1600);
        const auto question = object::Question::create(parser, record);
        question->focus();
        question->setAnswer(answers);
        // The verdict is dropped: with a spoilt solution neither outcome is wrong, and only
        // getting through the marking counts.
        question->isRight(object::kAcceptEquivalentFractions);
        question->setAnswerResult(question->val());
        show(question);
        for (const Json& part :
             {record["analyze"], question->getSolutionObjectJson(), question->getAnswerObjectJson(answers)}) {
            show(parser->parse(part));
        }
    }
}

TEST_F(HostileContent, SpoiltMarkupIsShown) {
    for (int round = 0; round < 800 * enduranceFactor(); ++round) {
        std::string markup = randomMarkup(dice, 3);
        // Losing one byte in about one round of ten can break a tag or a quote that randomMarkup()
        // closes properly. The markup holds at least its own tag, so there is a byte to lose.
        if (dice.chance(0.1f)) markup.erase(dice.below(markup.size()), 1);
        show(VHtml::create(markup, dice.oneOf({0.f, 1.f, 800.f}), dice.chance(0.5f)));
    }
}

}  // namespace
}  // namespace qm::test
