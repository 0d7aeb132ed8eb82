#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Resident.h"
#include "bench/Stopwatch.h"
#include "engine/scene/Put.h"
#include "exercise/common/ExplanationPage.h"
#include "exercise/common/QuestionView.h"
#include "question/Parser.h"
#include "question/Question.h"
#include "tests/support/Measuring.h"
#include "tests/support/Sandbox.h"
#include "ui/style/Magician.h"

namespace qm::bench {
namespace {

using Kind = Stopwatch::Kind;

constexpr int kTries = 3;

// {"m0000000":0,...} or [0,...] of about `bytes`.
std::string numbered(bool object, std::size_t bytes) {
    std::string text(1, object ? '{' : '[');
    for (int i = 0; text.size() < bytes; ++i) {
        text += object ? format("\"m%07d\":%d,", i, i) : format("%d,", i);
    }
    text.back() = object ? '}' : ']';
    return text;
}

std::string membersText(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += format("\"m%07d\":%d,", i, i);
    text.back() = '}';
    return text;
}

double parseTime(const std::string& text) {
    Best best;
    for (int i = 0; i < kTries; ++i) {
        best.offer(meanTime(Kind::Thread, 1, [&] {
            if (Json::parse(text).empty()) throw std::runtime_error("the JSON came out empty");
        }));
    }
    return best.value;
}

// One table row of 64 columns, whose last cell holds the digits: the table narrows it to a digit a line.
Json narrowCell(int digits) {
    std::string text;
    while (static_cast<int>(text.size()) < digits) text += "0123456789";
    text.resize(static_cast<std::size_t>(digits));
    Json row = Json::array();
    for (int i = 1; i < 64; ++i) row.PushBack(Json{{"value", "一二三四五六七八"}});
    row.PushBack(Json{{"value", text}});
    return Json{{"type", "table"}, {"value", Json::array({row})}};
}

// Every part of a question record that the exercise screens lay out, each such a table: the caption; the answer, with
// a choice whose option is one and a blank; the solution, which shows that option again and a table of its own; the
// analysis, the detail and the comment.
Json hostileRecord(const Json& cell) {
    const Json choice{
        {"type", "select"}, {"index", 0}, {"options", Json::array({Json{{"tag", "A"}, {"option", cell}}})}};
    const Json blank{{"type", "text"}, {"index", 1}};
    return Json{{"id", 1},
                {"type", 0},
                {"content", {{"caption", cell}, {"answer", Json::array({choice, blank, cell})}}},
                {"solution", Json::array({Json{{"value", "A"}}, Json{{"value", cell}}})},
                {"analyze", cell},
                {"detail", cell},
                {"comment", cell}};
}

// Level i uses level i + 1 twice; the last is a plain node.
Json doublingTemplates(int levels) {
    Json entries = Json::object();
    for (int level = 0; level < levels; ++level) {
        const Json use{{"type", "template"}, {"value", format("l%d", level + 1)}};
        entries.at(format("l%d", level)) = Json{{"type", "node"}, {"children", Json::array({use, use})}};
    }
    entries.at(format("l%d", levels)) = Json{{"type", "node"}};
    return entries;
}

class HostileBench : test::Sandbox {
public:
    void questions(Report& report) {
        const auto parser = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, 1600);
        const Json question = narrowCell(800'000);
        double milliseconds = 0;
        int nodes = 0;
        const double mebibytes = peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            const auto section = parser->parse(question);
            milliseconds = watch.elapsed();
            nodes = test::nodeCount(*section);
        });
        report.note(
            format("800,000 digits in a narrow cell: %.1f ms, %.1f MiB, %d nodes", milliseconds, mebibytes, nodes));
        report.add({"cell_ms", milliseconds, 100, "800,000 digits in a table cell a digit wide"});
        report.add({"cell_mib", mebibytes, 50, "the resident peak that the same layout adds"});

        // A question shows its caption and its answer, each as long as the service likes.
        const Json content{{"caption", question}, {"answer", question}};
        const double questionMebibytes = peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            const auto whole = object::Question::create(parser, content, Json::array(), 1, 0);
            milliseconds = watch.elapsed();
        });
        report.note(format("a question whose caption and answer are both such tables: %.1f ms, %.1f MiB", milliseconds,
                           questionMebibytes));
        report.add({"question_ms", milliseconds, 100, "a question of two such tables"});
        report.add({"question_mib", questionMebibytes, 50, "the resident peak that it adds"});

        // The whole question as the board shows it once the explanation is revealed, and as the explanation page
        // shows it with the pupil's answer, which the service sends back as well.
        const Json record = hostileRecord(question);
        const QuestionView::Layout board{
            .size = {1700, 835}, .textWidth = 1600, .inset = {50, 10}, .tallestShort = 750, .shortHeight = 810};
        const auto measureWhole = [&](const char* name, const char* what, const auto& build) {
            double wholeMilliseconds = 0;
            int wholeNodes = 0;
            const double wholeMebibytes = peakGrowth([&] {
                const Stopwatch watch(Kind::Thread);
                const RefPtr<Node> whole = build();
                wholeMilliseconds = watch.elapsed();
                wholeNodes = test::nodeCount(*whole);
            });
            report.note(format("%s: %.1f ms, %.1f MiB, %d nodes", what, wholeMilliseconds, wholeMebibytes, wholeNodes));
            report.add({format("%s_ms", name), wholeMilliseconds, 100, what});
            report.add({format("%s_mib", name), wholeMebibytes, 50, "the resident peak that it adds"});
        };
        measureWhole("view", "a question view with every part such a table, explained", [&] {
            const auto view = QuestionView::create(board, record);
            view->revealExplanation();
            return RefPtr<Node>(view);
        });
        measureWhole("page", "an explanation page of the same question and such an answer", [&] {
            return RefPtr<Node>(
                ExplanationPage::create(record, Json::array({"A", question}), 30, ExplanationPage::Outcome::MyAnswer));
        });
    }

    void styles(Report& report) {
        Magician repeating(
            Json{{"spin", Json{{"type", "Repeat"}, {"times", 2147483647}, {"value", {{"type", "Hide"}}}}}}, 1920, 1080);
        Node* target = put(Node::create()).in(stage());
        advance(1 / 60.f);  // the first frame warms the stage up
        target->runAction(repeating.getAction(Json("spin")));
        const Stopwatch frame(Kind::Thread);
        advance(1 / 60.f);
        const double frameMilliseconds = frame.elapsed();
        report.note(format("a Repeat of a Hide 2^31 - 1 times: %.1f ms in its frame", frameMilliseconds));
        report.add({"repeat_ms", frameMilliseconds, 16, "the frame of a Repeat of an instant part, 2^31 - 1 times"});

        Magician templates(doublingTemplates(22), 1920, 1080);
        int nodes = 0;
        double milliseconds = 0;
        const double mebibytes = peakGrowth([&] {
            const Stopwatch watch(Kind::Thread);
            const auto root = templates.loadNode(Json("l0"));
            milliseconds = watch.elapsed();
            nodes = root ? test::nodeCount(*root) : 0;
        });
        report.note(format("a template twice at each of 22 levels: %d nodes, %.1f ms, %.1f MiB", nodes, milliseconds,
                           mebibytes));
        report.add({"template_mib", mebibytes, 50, "the resident peak of a template used twice at each of 22 levels"});
    }

private:
    void TestBody() override {}
};

}  // namespace

void measureHostile(Report& report) {
    const std::string object = numbered(true, 1 << 20);
    const std::string array = numbered(false, 1 << 20);
    const double objectTime = parseTime(object);
    const double arrayTime = parseTime(array);
    const double hundredThousand = parseTime(membersText(100'000));
    report.note(
        format("1 MB: object %.1f ms, array %.1f ms; 100,000 members %.1f ms", objectTime, arrayTime, hundredThousand));
    report.add({"json_members_ms", hundredThousand, 100, "an object of 100,000 members"});
    report.add({"json_object", objectTime / arrayTime, 3, "a 1 MB object over a 1 MB array"});

    HostileBench bench;
    bench.questions(report);
    bench.styles(report);
}

}  // namespace qm::bench
