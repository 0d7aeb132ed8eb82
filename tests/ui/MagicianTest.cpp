#include <pthread.h>

#include <functional>

#include "base/Text.h"
#include "engine/io/Files.h"
#include "engine/render/NineSlice.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "tests/support/Measuring.h"
#include "tests/support/PeakMemory.h"
#include "tests/ui/WidgetTest.h"
#include "ui/buttons/VBubbleButton.h"
#include "ui/buttons/VButton.h"
#include "ui/buttons/VSwitch.h"
#include "ui/buttons/VaButton.h"
#include "ui/containers/VLinearLayout.h"
#include "ui/containers/VRowLayout.h"
#include "ui/effects/ACloud.h"
#include "ui/images/VImage.h"
#include "ui/style/Magician.h"
#include "ui/text/VBitmapLabel.h"

namespace qm::test {
namespace {

// Single quotes stand for double ones.
Json json(std::string text) {
    std::ranges::replace(text, '\'', '"');
    return Json::tryParse(text).value();
}

class MagicianTest : public WidgetTest {
protected:
    MagicianTest() {
        for (const char* frame : {"a.png", "b_gm_normal.png", "b_gm_pressed.png", "n_0031.png"})
            addFrame(frame, 100, 40);
    }

    void useEntries(const std::string& entries) { style = makeRef<Magician>(json(entries), 1920, 1080); }

    RefPtr<Magician> style = makeRef<Magician>(Json(), 1920, 1080);
};

TEST_F(MagicianTest, FilesAreSharedUntilForgottenAndBadOnesAreEmpty) {
    const std::string file = dataPath("style.json");
    files::writeAtomically(file, R"({"data": {"n": 1, "corner": {"px": 1, "py": 1}}})");
    Magician::getInstance(file, 1920, 1080);
    files::writeAtomically(file, R"({"data": {"n": 2}})");
    EXPECT_EQ(Magician::getInstance(file, 1920, 1440)->getPos("corner"), Vec2(1920, 1440));
    Magician::destoryAllInstance();
    EXPECT_EQ(Magician::getInstance(file)->getInt("n"), 2);

    for (const char* bad : {"", "{\"data\": {\"n\": ", "[1]", "{\"n\": 1}", "{\"data\": 5}"}) {
        files::writeAtomically(file, bad);
        Magician::destoryInstance(file);
        EXPECT_FALSE(Magician::getInstance(file)->hasValue("n")) << bad;
        EXPECT_EQ(Magician::getInstance(file)->loadChild(stage(), "n"), nullptr);
    }
}

TEST_F(MagicianTest, PositionsAndSizesAddFractionsOfTheScreen) {
    useEntries(R"({'both': {'type': 'node', 'x': 10, 'px': 0.5, 'y': 0, 'py': 1},
                   'px': {'type': 'node', 'x': 10, 'px': 0.5, 'y': 5},
                   'size': {'w': -20, 'pw': 1, 'h': 7}, 'half': 0.5,
                   'grid': {'pos': {'x': 100, 'y': 50}, 'delta': {'x': 30}}})");
    EXPECT_EQ(style->getPos("both"), Vec2(970, 1080));
    EXPECT_EQ(style->loadNode("both")->position(), Vec2(970, 1080));
    EXPECT_EQ(style->getPos("px"), Vec2(970, 5));
    EXPECT_EQ(style->loadNode("px")->position(), Vec2(10, 5));
    EXPECT_EQ(style->getSize("size"), Size(1900, 7));
    EXPECT_EQ(style->getRepeatPos("grid", 3), Vec2(160, 50));
    EXPECT_EQ(style->getInt("half"), 0);
    EXPECT_EQ(style->getDouble("half"), 0.5);
}

TEST_F(MagicianTest, PlaceholdersAreReplacedOnce) {
    style->setParams({{"name", "Li"}, {"sly", "{$name}"}});
    const std::pair<const char*, const char*> cases[] = {
        {"Hello {$name}!", "Hello Li!"}, {"{$none}{$}x", "x"}, {"{a} {{$name}{", "{a} {Li{"}, {"a{$name", "a"},
        {"{$sly}", "{$name}"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(style->getStringByString(text), expected);
}

TEST_F(MagicianTest, TemplatesTakeTheInnermostParameterAndCannotLoop) {
    useEntries(R"({'text': {'type': 'label', 'fontsize': 30, 'text': '{$a}{$b}{$c}', 'x': 1},
                   'inner': {'type': 'template', 'value': 'text', 'params': {'a': '1', 'b': 0, 'c': '1'}, 'x': 2},
                   'outer': {'type': 'template', 'value': 'inner', 'params': {'a': '2', 'b': '2'}},
                   'loop': {'type': 'node', 'children': ['loop', {'type': 'template', 'value': 'loop'}]}})");
    style->setParams({{"c", "3"}});
    const auto label = style->loadNode("outer");
    EXPECT_EQ(label->visibleText(), "123");
    EXPECT_EQ(label->x(), 1);
    EXPECT_EQ(style->loadNode("text")->visibleText(), "3");
    EXPECT_TRUE(style->loadNode("loop")->children().at(0)->children().empty());
}

TEST_F(MagicianTest, Conditions) {
    style->setParams({{"t", "T"}, {"f", "F"}});
    const std::pair<const char*, bool> cases[] = {
        {"{'type': 'yes', 'value': '{$t}'}", true},
        {"{'type': 'yes', 'value': '{$f}'}", false},
        {"{'type': 'empty', 'value': '{$none}'}", true},
        {"{'type': 'not_empty', 'value': '{$none}'}", false},
        {"{'type': 'equal', 'value': '{$f}', 'compare': 'F'}", true},
        {"{'type': 'not_equal', 'value': '{$f}', 'compare': '{$f}'}", true},
        {"{'type': 'and', 'value': []}", true},
        {"{'type': 'or', 'value': []}", false},
        {"{'type': 'and', 'value': [{'type': 'empty'}, {'type': 'yes'}]}", false},
        {"{'type': 'or', 'value': [{'type': 'yes'}, {'type': 'empty'}]}", true},
        {"{'type': 'maybe'}", false},
        {"7", false},
    };
    for (const auto& [condition, holds] : cases) {
        EXPECT_EQ(style->loadNode({{"type", "node"}, {"condition", json(condition)}}) != nullptr, holds) << condition;
    }
}

TEST_F(MagicianTest, Colours) {
    const std::pair<const char*, Color> cases[] = {
        {"'#F80'", {255, 136, 0}},
        {"'#00000080'", {0, 0, 0, 128}},
        {"'#zz1020'", {0, 16, 32}},
        {"'ff0000'", kTransparent},
        {"0", kBlack},
        {"255128000", {255, 128, 0}},
        {"128255255255", {255, 255, 255, 128}},
        {"1.5", kBlack},
        {"[]", kWhite},
        {"[{'condition': {'type': 'yes'}, 'value': 1}, {'condition': {'type': 'empty'}, 'value': 2}]", {0, 0, 2}},
    };
    for (const auto& [value, color] : cases) EXPECT_EQ(style->parseColor(json(value)), color) << value;
}

TEST_F(MagicianTest, BuildsEveryNodeType) {
    const struct {
        const char* spec;
        const std::type_info& type;
        Size size;
    } cases[] = {
        {"{'type': 'node', 'match_child': 1, 'children': [{'type': 'sprite', 'framename': 'a.png'}]}",
         typeid(Node),
         {100, 40}},
        {"{'type': 'sprite', 'framename': 'a.png'}", typeid(Sprite), {100, 40}},
        {"{'type': 'scale9sprite', 'framename': 'a.png', 'w': 300, 'h': 90}", typeid(NineSlice), {300, 90}},
        {"{'type': 'label', 'text': 'a', 'fontsize': 50, 'dimensions': 400}", typeid(Label), {400, 60}},
        {"{'type': 'bitmaplabel', 'fontname': 'n', 'utf8': true, 'text': '11'}", typeid(VBitmapLabel), {200, 40}},
        {"{'type': 'button', 'normal': 'a.png'}", typeid(VButton), {100, 40}},
        {"{'type': 'button', 'w': 5, 'h': 6}", typeid(VButton), {5, 6}},
        {"{'type': 'vabutton', 'buttontype': 'gm'}", typeid(VaButton), {100, 40}},
        {"{'type': 'bubblebutton', 'bubble': 'a.png', 'normal': 'a.png'}", typeid(VBubbleButton), {100, 40}},
        {"{'type': 'switch', 'on': {'type': 'button', 'w': 5, 'h': 6}, 'off': {'type': 'button'}}",
         typeid(VSwitch),
         {5, 6}},
        {"{'type': 'vimage', 'default': 'a.png'}", typeid(VImage), {100, 40}},
        {"{'type': 'cloud', 'framename': 'a.png', 'speed': -3}", typeid(ACloud), {100, 40}},
        {"{'type': 'progress', 'framename': 'a.png'}", typeid(ProgressTimer), {100, 40}},
        {"{'type': 'rowlayout', 'children': [{'type': 'node', 'w': 10, 'h': 20, 'align': 0},"
         "{'type': 'node', 'w': 10, 'h': 20, 'margin_left': 5}]}",
         typeid(VRowLayout),
         {25, 30}},
        {"{'type': 'linearlayout', 'children': [{'type': 'node', 'w': 10, 'h': 20, 'margin_top': 5},"
         "{'type': 'none', 'margin_top': 99}]}",
         typeid(VLinearLayout),
         {10, 25}},
    };
    for (const auto& expected : cases) {
        const Node* node = style->loadChild(stage(), json(expected.spec));
        ASSERT_TRUE(node) << expected.spec;
        EXPECT_TRUE(typeid(*node) == expected.type) << expected.spec;
        EXPECT_NEAR(node->width(), expected.size.width, 0.5f) << expected.spec;
        EXPECT_NEAR(node->height(), expected.size.height, 0.5f) << expected.spec;
    }
    for (const char* spec : {"{'type': 'sprite'}", "{'type': 'vabutton', 'buttontype': 'xx'}", "{'type': 'tree'}", "[]",
                             "{'type': 'switch', 'on': {'type': 'button'}, 'off': {'type': 'node'}}"}) {
        EXPECT_FALSE(style->loadNode(json(spec))) << spec;
    }
}

TEST_F(MagicianTest, CommonKeysAndActionsApplyToANode) {
    useEntries(
        R"({'node': {'type': 'node', 'ax': 1, 'ay': 0.5, 'sx': 2, 'rotation': 10, 'opacity': 100, 'name': 'n{$i}',
                            'zindex': 3, 'action': 'show'},
                   'show': {'type': 'Sequence', 'value': [
                       {'type': 'Place', 'pos': {'px': 0.5}}, {'type': 'Dance'},
                       {'type': 'Spwan', 'value': [
                           {'type': 'EaseOut', 'value': {'type': 'MoveBy', 'duration': 1, 'pos': {'y': 100}}},
                           {'type': 'ScaleBy', 'duration': 1, 'scaleX': 2, 'scaleY': 3},
                           {'type': 'FadeTo', 'duration': 1, 'opacity': 7}]},
                       {'type': 'Repeat', 'value': {'type': 'RotateBy', 'duration': 0.1, 'angle': 1}},
                       {'type': 'Repeat', 'times': 2, 'value': {'type': 'RotateBy', 'duration': 0.1, 'angle': 20}},
                       {'type': 'Hide'}, {'type': 'DelayTime', 'duration': 1}, {'type': 'RemoveSelf'}]},
                   'spin': {'type': 'RepeatForever', 'value': {'type': 'EaseBounceOut', 'value': {'type': 'Dance'}}}})");
    style->setParams({{"i", "1"}});
    const RefPtr<Node> node = style->loadChild(stage(), "node");
    EXPECT_EQ(std::tuple(node->name(), node->zOrder(), node->opacity(), node->anchor()),
              std::tuple("n1", 3, 100, anchor::kRight));

    advance(0.5f);
    EXPECT_NEAR(node->y(), 25, 2) << "an easing's rate is 0.5 unless given";
    advance(1);
    EXPECT_NEAR(node->position().distanceTo({960, 100}), 0, 0.01f);
    EXPECT_EQ(std::tuple(node->scaleX(), node->scaleY(), node->rotation(), node->opacity(), node->isVisible()),
              std::tuple(4.f, 6.f, 50.f, 7, false));
    advance(1);
    EXPECT_FALSE(node->isOnStage());
    EXPECT_FALSE(style->getAction("spin"));
}

// Level i holds level i + 1 twice, so a small file asks for 2^17 - 1 nodes.
std::string doublingTemplates(int levels) {
    std::string entries = "{";
    for (int level = 0; level < levels; ++level) {
        entries += format(
            "'l%d': {'type': 'node', 'children': [{'type': 'template', 'value': 'l%d'}, "
            "{'type': 'template', 'value': 'l%d'}]},",
            level, level + 1, level + 1);
    }
    return entries + format("'l%d': {'type': 'node', 'name': 'leaf'}}", levels);
}

TEST_F(MagicianTest, ABuildMakesABoundedNumberOfNodesAndShowsThem) {
    useEntries(doublingTemplates(16));
    const auto root = style->loadNode("l0");
    ASSERT_TRUE(root);
    // Every node but the first comes through a template level, which costs a node as well.
    EXPECT_EQ(nodeCount(*root), budget::kStyleNodes / 2);
    EXPECT_EQ(root->find("leaf")->parent()->children().size(), 2u) << "the first branches are whole";

    // Each build starts afresh, and what a screen builds in one call shares one budget.
    EXPECT_EQ(nodeCount(*style->loadNode("l2")), budget::kStyleNodes / 2);
    EXPECT_EQ(nodeCount(*style->loadNode("l16")), 1);
    const RefPtr<Node> parent = Node::create();
    style->loadChildren(parent, json("[{'type': 'template', 'value': 'l1'}, {'type': 'template', 'value': 'l1'}]"));
    EXPECT_EQ(nodeCount(*parent), 1 + budget::kStyleNodes / 2);
}

// A screen builds a file's entries by name one after another, and each name was looked for among all the entries: a
// style with the 7 nodes of one entry copied under 24,114 names took a second to build. Found through an index, the
// entries of a large file cost what they hold, and each name still finds its own entry.
TEST_F(MagicianTest, ManyEntriesAreFoundByNameInTimeForTheirNumber) {
    const auto entries = [](int count) {
        std::string file;
        for (int i = 0; i < count; ++i) file += format(",'e%d': {'type': 'node', 'name': 'n%d'}", i, i);
        file[0] = '{';
        return json(file + "}");
    };
    const auto buildAll = [&](int count) {
        const auto many = makeRef<Magician>(entries(count), 1920, 1080);
        const RefPtr<Node> holder = Node::create();
        return leastProcessorTime(
            [&] {
                holder->removeAllChildren();
                for (int i = 0; i < count; ++i) many->loadChild(holder, Json(format("e%d", i)));
            },
            3);
    };
    const double fewTime = buildAll(2000);
    const double manyTime = buildAll(32'000);
    EXPECT_TRUE(grewLessThan(40, fewTime, manyTime));

    for (const int count : {3, 17, 500}) {
        const auto style = makeRef<Magician>(entries(count), 1920, 1080);
        for (const int i : {0, count / 2, count - 1}) {
            EXPECT_TRUE(style->hasValue(format("e%d", i))) << count;
            EXPECT_EQ(style->loadNode(Json(format("e%d", i)))->name(), format("n%d", i)) << count;
            EXPECT_EQ(style->getString(format("e%d", i)), "") << "an object is no text";
        }
        EXPECT_FALSE(style->hasValue("e")) << count;
        EXPECT_FALSE(style->hasValue(format("e%d", count))) << count;
        EXPECT_TRUE(style->getValue("missing").isNull()) << count;
        EXPECT_EQ(style->getValue(format("e%d", count - 1), "type"), "node") << count;
    }
}

// Names of at most three letters, so that the names of a long chain fit the text that a build may write.
std::string shortName(int number) {
    std::string name;
    do {
        name += "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
        number /= 36;
    } while (number > 0);
    return name;
}

// Level "0" names the next by a template, which gives a parameter "p" of its number, and the first also "o"; the
// last, an entry of its own, is `last`.
std::string templateChain(int levels, const std::string& last) {
    std::string entries = "{";
    for (int level = 0; level < levels; ++level) {
        entries += format("'%s': {'type': 'template', 'value': '%s', 'params': {%s'p': '%d'}},", shortName(level),
                          shortName(level + 1), level == 0 ? "'o': 'O', " : "", level);
    }
    return entries + format("'%s': %s}", shortName(levels), last);
}

// Each placeholder walked the stack of templates being built from the innermost: a chain of 20,000 templates ending
// in a label of 100,000 placeholders that none gave took 20 s. A parameter is found at once at any depth, and the
// innermost level that gives it still wins.
TEST_F(MagicianTest, APlaceholderCostsTheSameAtAnyDepth) {
    std::string placeholders;
    for (int i = 0; i < 8000; ++i) placeholders += "{$o}";
    const auto buildTime = [&](int levels) {
        useEntries(templateChain(levels, format("{'type': 'label', 'text': '%s'}", placeholders)));
        return leastProcessorTime([&] { EXPECT_EQ(style->loadNode("0")->visibleText(), std::string(8000, 'O')); }, 3);
    };
    const double shallow = buildTime(2);
    const double deep = buildTime(1000);
    EXPECT_TRUE(grewLessThan(5, shallow, deep));
    useEntries(templateChain(3, "{'type': 'label', 'text': '{$p}{$o}'}"));
    EXPECT_EQ(style->loadNode("0")->visibleText(), "2O");
}

// A placeholder that came to nothing spent none of a build's text, so that a template used thousands of times
// scanned its label of thousands of them each time. Each now spends at least its own length.
TEST_F(MagicianTest, PlaceholdersThatComeToNothingSpendTheBuildsText) {
    std::string placeholders;
    for (std::size_t i = 0; 4 * i < budget::kStyleTextBytes; ++i) placeholders += "{$x}";
    useEntries(
        format("{'both': {'type': 'node', 'children': [{'type': 'label', 'text': '%s'}, "
               "{'type': 'label', 'text': 'after'}]}, 'few': {'type': 'label', 'text': '{$x}{$x}a'}}",
               placeholders));
    const auto both = style->loadNode("both");
    ASSERT_EQ(both->children().size(), 2u);
    EXPECT_EQ(both->children()[0]->visibleText(), "");
    EXPECT_EQ(both->children()[1]->visibleText(), "") << "the build has spent its text";
    EXPECT_EQ(style->loadNode("few")->visibleText(), "a");
}

// A template level built no node and was never counted, so that a template could lead to as many levels as the file
// named. Each now costs a node of the build, and each parameter that it gives one more.
TEST_F(MagicianTest, TemplateLevelsCountAgainstTheBuildsNodes) {
    std::string uses;
    for (int i = 0; i < 6000; ++i) uses += std::string(i ? "," : "") + "{'type': 'template', 'value': 'leaf'}";
    useEntries(format("{'root': {'type': 'node', 'children': [%s]}, 'leaf': {'type': 'node'}}", uses));
    const auto root = style->loadNode("root");
    EXPECT_EQ(nodeCount(*root), budget::kStyleNodes / 2) << "a node and a level for each child";

    const std::string given = "{'type': 'template', 'value': 'leaf', 'params': {'a': '1', 'b': '2', 'c': 3}}";
    uses.clear();
    for (int i = 0; i < 6000; ++i) uses += std::string(i ? "," : "") + given;
    useEntries(format("{'root': {'type': 'node', 'children': [%s]}, 'leaf': {'type': 'node'}}", uses));
    EXPECT_EQ(nodeCount(*style->loadNode("root")), budget::kStyleNodes / 5) << "and one for each parameter";
}

// The stack that `work` may take, on a thread of its own.
void onStackOf(std::size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* job) -> void* {
                      (*static_cast<const std::function<void()>*>(job))();
                      return nullptr;
                  },
                  const_cast<std::function<void()>*>(&work)),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Templates recurse, and nothing bounded a chain of them but the text of its names: 15,000 overflowed an 8 MiB stack
// under a sanitizer. The levels of a build take at most its share of the stack, twice that being plenty here (a
// sanitizer's frames are larger); a chain that fits is built whole.
TEST_F(MagicianTest, ADeepChainOfTemplatesStaysWithinTheStack) {
    const std::size_t stack = budget::kStyleStackBytes * (isSanitized() ? 16 : 2);
    for (const int levels : {15'000, budget::kStyleDepth - 1}) {
        useEntries(templateChain(levels, "{'type': 'node', 'name': 'end'}"));
        RefPtr<Node> built;
        onStackOf(stack, [&] { built = style->loadNode("0"); });
        EXPECT_EQ(built && built->name() == "end", levels < budget::kStyleDepth) << levels;
    }
    // Children within children, as deep as JSON may nest, are built whole.
    std::string nested = "{'type': 'node', 'name': 'end'}";
    for (int i = 0; i < 100; ++i) nested = "{'type': 'node', 'children': [" + nested + "]}";
    EXPECT_TRUE(style->loadNode(json(nested))->find("end"));
}

// Each placeholder looked for its name among all of a template's parameters: a label of a placeholder 32,000 times, in
// a template of 32,000 parameters, cost the product of the two. Here both grow sixteen times, as far as a build's
// nodes (a parameter costs one) and its text (a placeholder at least its length) allow.
TEST_F(MagicianTest, ManyParametersAreFoundInTimeForTheirNumber) {
    const auto useTemplate = [&](int count) {
        std::string placeholders, parameters;
        for (int i = 0; i < count; ++i) {
            placeholders += "{$none}";
            parameters += format("'q%d': '-', ", i);
        }
        useEntries(
            format("{'label': {'type': 'label', 'text': '%s{$p}{$q%d}{$n}'},"
                   " 'inner': {'type': 'template', 'value': 'label', 'params': {%s'p': 'P', 'n': 7}},"
                   " 'outer': {'type': 'template', 'value': 'inner', 'params': {'n': 'N', 'p': 'O'}}}",
                   placeholders, count - 1, parameters));
    };
    const auto buildTime = [&](int count) {
        useTemplate(count);
        return leastProcessorTime([&] { EXPECT_EQ(style->loadNode("outer")->visibleText(), "P-N"); }, 3);
    };
    const double fewTime = buildTime(500);
    const double manyTime = buildTime(8000);
    EXPECT_TRUE(grewLessThan(48, fewTime, manyTime));
    for (const int count : {1, 20}) {
        useTemplate(count);
        EXPECT_EQ(style->loadNode("outer")->visibleText(), "P-N") << count;
        EXPECT_EQ(style->loadNode("inner")->visibleText(), "P-") << count;
        EXPECT_EQ(style->loadNode("label")->visibleText(), "") << count;
    }
}

// Past the text budget a sprite's file name is empty, and each such sprite looked for a file of no name in every
// search folder: a style of 8,000 sprites of one file took ten times as long as one of 2,000, whose names all fit.
TEST_F(MagicianTest, ASpriteOfNoFileNameLooksNowhere) {
    const auto buildTime = [&](const char* spec) {
        useEntries(format("{'many': [%s]}", [&] {
            std::string specs;
            for (int i = 0; i < 4000; ++i) specs += std::string(i ? "," : "") + spec;
            return specs;
        }()));
        const RefPtr<Node> holder = Node::create();
        return leastProcessorTime([&] {
            holder->removeAllChildren();
            style->loadChildren(holder, "many");
        });
    };
    const double unnamed = buildTime("{'type': 'sprite', 'filename': ''}");
    const double nodes = buildTime("{'type': 'node'}");
    EXPECT_TRUE(grewLessThan(4, nodes, unnamed));
    EXPECT_EQ(style->loadNode(json("{'type': 'sprite', 'filename': ''}")), nullptr);
}

// A label of "{$p}" 4,000 times, with a parameter of 1,000 bytes, was a 4 MB text from a 17 KB file (340 ms, 179 MiB),
// and a template used 10,000 times copied its texts as often. What a build writes is bounded as its nodes are.
TEST_F(MagicianTest, ABuildWritesABoundedAmountOfText) {
    std::string placeholders;
    for (int i = 0; i < 4000; ++i) placeholders += "{$p}";
    useEntries(
        format("{'many': {'type': 'label', 'text': '%s'}, 'few': {'type': 'label', 'text': '{$p}, {$p}'},"
               " 'wide': {'type': 'node', 'children': [%s{'type': 'label', 'name': 'last', 'text': 'x'}]}}",
               placeholders, [] {
                   std::string uses;
                   for (int i = 0; i < 400; ++i) uses += "{'type': 'template', 'value': 'few'},";
                   return uses;
               }()));
    // Characters of three bytes, so that a cut that split one would show.
    std::string parameter;
    while (parameter.size() < 999) parameter += "字";
    style->setParams({{"p", parameter}});

    const auto text = [](const Node* node) { return dynamic_cast<const Label&>(*node).getString(); };
    const std::string many = text(style->loadNode("many").get());
    EXPECT_LE(many.size(), budget::kStyleTextBytes);
    EXPECT_GT(many.size(), budget::kStyleTextBytes - 16) << "the entry's name counts as well";
    EXPECT_EQ(many.size() % 3, 0u) << "cut between characters";
    EXPECT_EQ(many.substr(0, 999), parameter);
    EXPECT_EQ(style->getStringByString(placeholders).size(), budget::kStyleTextBytes / 3 * 3)
        << "a getter is a build of its own";
    EXPECT_EQ(text(style->loadNode("few").get()), parameter + ", " + parameter) << "a real text is whole";

    // The texts of one build share the budget. Beyond it a label is empty and has no name, and a template, whose
    // entry's name is a text as well, builds nothing.
    const auto wide = style->loadNode("wide");
    std::size_t written = 0;
    for (const auto& child : wide->children()) written += text(child).size();
    EXPECT_LE(written, budget::kStyleTextBytes);
    EXPECT_GT(written, budget::kStyleTextBytes - 2 * parameter.size());
    EXPECT_EQ(wide->children().size(), 2 + budget::kStyleTextBytes / (2 * parameter.size() + 2));
    EXPECT_EQ(text(wide->children().back()), "");
    EXPECT_EQ(wide->children().back()->name(), "");
}

// Instant parts run all their rounds in one frame: a repeat runs no more simple actions than a build may.
TEST_F(MagicianTest, RepeatsOfInstantPartsAreClamped) {
    const auto roundsInAFrame = [&](const std::string& action) {
        useEntries(format("{'turn': %s}", action));
        const RefPtr<Node> node = put(Node::create()).in(stage());
        node->runAction(style->getAction("turn"));
        advance(1 / 60.f);
        return static_cast<std::int64_t>(node->rotation());
    };
    const std::string step = "{'type': 'RotateBy', 'duration': 0, 'angle': 1}";
    EXPECT_EQ(roundsInAFrame(format("{'type': 'Repeat', 'times': 3, 'value': %s}", step)), 3);
    EXPECT_EQ(roundsInAFrame(format("{'type': 'Repeat', 'times': 10000000, 'value': %s}", step)),
              budget::kStyleActionRuns);
    EXPECT_EQ(roundsInAFrame(format("{'type': 'Repeat', 'times': 1000, 'value': "
                                    "{'type': 'Repeat', 'times': 1000, 'value': {'type': 'Sequence', 'value': [%s]}}}",
                                    step)),
              budget::kStyleActionRuns);
    EXPECT_EQ(roundsInAFrame(format("{'type': 'Sequence', 'value': [{'type': 'Repeat', 'times': 99999, 'value': %s}, "
                                    "{'type': 'Repeat', 'times': 99999, 'value': %s}]}",
                                    step, step)),
              budget::kStyleActionRuns);

    // A forever inside a repeat would start one more copy of itself every round, and each frame would cost more.
    const std::string once = format("{'type': 'Sequence', 'value': [{'type': 'RepeatForever', 'value': %s}]}", step);
    for (const char* outer :
         {"%s", "{'type': 'RepeatForever', 'value': %s}", "{'type': 'Repeat', 'times': 9, 'value': %s}"}) {
        roundsInAFrame(format(outer, once));
        const RefPtr<Node> node = stage()->children().back();
        advance(0.5f);
        const float before = node->rotation();
        advance(1 / 60.f);
        EXPECT_LE(node->rotation() - before, 1) << outer;
    }
}

}  // namespace
}  // namespace qm::test
