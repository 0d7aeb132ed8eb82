/*
 * Times the parsing and layout of a caption with a fraction, a root and a sum, and of the same
 * caption ten times over. Each of the two times is the best of its tries, and their ratio shows
 * whether the cost grows faster than the length.
 */
#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Stopwatch.h"
#include "question/Parser.h"
#include "tests/support/Sandbox.h"

namespace qm::bench {
namespace {

constexpr int kTries = 30;

constexpr const char* kFormulaAndSum = R"([
    "x = ",
    {"type": "fraction", "value": {
        "numerator": ["−b ± ", {"type": "root", "value": {"radicand": [
            {"type": "script", "value": {"front": "b", "sup": "2"}}, " − 4ac"]}}],
        "denominator": "2a"}},
    " + ",
    {"type": "sum", "value": {"lower": "i = 1", "upper": "n",
        "variable": {"type": "script", "value": {"front": "a", "sub": "i"}}}}
])";

class QuestionBench : test::Sandbox {
public:
    // Microseconds to parse the caption, lay it out and let it go.
    double time(const Json& caption, int count) const {
        return 1000 * meanTime(Stopwatch::Kind::Thread, count, [&] {
                   // The width check keeps a caption that failed to lay out from passing as a fast
                   // one.
                   if (parser_->parse(caption)->width() <= 0) throw std::runtime_error("the caption came out empty");
               });
    }

private:
    void TestBody() override {}

    RefPtr<object::Parser> parser_ = object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, kWhite, 1600);
};

Json repeated(const Json& caption, int times) {
    Json whole = Json::array();
    for (int i = 0; i < times; ++i) {
        // Appends the elements themselves, so ten times the formula's 4 elements make one flat
        // array of 40.
        for (const Json& element : caption.elements()) whole.PushBack(element);
    }
    return whole;
}

}  // namespace

void measureQuestions(Report& report) {
    const QuestionBench bench;
    const Json caption = Json::parse(kFormulaAndSum);
    const Json longCaption = repeated(caption, 10);

    Best once, tenfold;
    for (int i = 0; i < kTries; ++i) {
        // Both calls handle the same amount of caption, 200 x 1 and 20 x 10, and they alternate so
        // that a slow spell of the machine touches both.
        once.offer(bench.time(caption, 200));
        tenfold.offer(bench.time(longCaption, 20));
    }
    report.note(format("the formula %.1f us, ten of them %.1f us", once.value, tenfold.value));
    report.add({"question_us", once.value, 80, "the quadratic formula plus a sum, glyphs warm"});
    // Cost in proportion to length gives about 10: 50 us and 550 us make 11, which passes.
    report.add({"question_growth", tenfold.value / once.value, 12, "a caption ten times as long, over that one"});
}

}  // namespace qm::bench
