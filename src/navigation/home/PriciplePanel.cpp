/*
 * Shows the service agreement as one scrolling column in a titled frame: a heading and two long
 * labels that read as a single text.
 */
#include "navigation/home/PriciplePanel.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// A raw string, so each line break here is a line break on the screen, and indenting the lines
// would show as well. The numbering runs on into kLastClauses: a clause added here shifts the
// numbers there.
constexpr const char* kFirstClauses = R"(1. 接受条款
注册或使用本应用，即表示你和你的监护人已阅读并同意本协议。未满十四周岁的同学，请和家长一起阅读。
2. 服务内容
本应用提供闯关练习、作业、错题复习、讲解视频、拼读、口算、点读等学习服务。
3. 账号
账号仅限本人使用。请保管好密码和短信验证码，不要告诉任何人。
4. 个人信息
我们只收集提供服务所必需的信息：手机号、昵称、头像、设备信息和学习记录。监护人可以要求查阅、更正或删除。
5. 学习记录
没有网络时，学习记录会先保存在设备上，联网后自动上传。
6. 文明使用
昵称、头像和班级信息不得含有违法、不友善或侵犯他人权利的内容。请不要用作弊工具获取成绩或奖励。
7. 虚拟物品
万币、万豆和各种道具只能在本应用内使用，不能转让。
8. 付费与提现
购买实物商品或提取红包之前，请先征得监护人同意。
9. 知识产权
应用中的题目、讲解、图画和声音仅供个人学习使用。)";

constexpr const char* kLastClauses = R"(10. 禁止服务的商业化
未经书面许可，不得复制、出售或以其他商业方式利用本应用的任何部分。
11. 健康学习
连续学习二十分钟后，请望一望远处，让眼睛休息一会儿。
12. 协议的变更
本协议如有修改，我们会在应用内通知你。不同意修改的，可以停止使用并注销账号。
13. 联系我们
如有疑问或建议，请通过菜单中的“反馈”告诉我们。)";

RefPtr<Label> makeClauses(const char* text) {
    auto label = putParagraph(text, 36, 1535, TextAlign::Left).node();
    // 1.4 times the text size of 36, so the two should change together.
    label->setLineHeight(50.4f);
    return label;
}

}  // namespace

void PriciplePanel::willEnter() {
    const auto frame = TitleBox::create(true, true, true);
    addDialog(this, frame);

    const auto column = VLinearLayout::create();
    column->addChild(putLabel("应用服务协议", 48).node());
    column->addChild(makeClauses(kFirstClauses), 40);
    column->addChild(makeClauses(kLastClauses));

    // The view is 100 wider than the 1535 at which the clauses wrap, which leaves room at the
    // sides.
    auto* view = putScrollColumn(column, {1635, 860}, 60, 50)
                     .anchored(anchor::kCenter)
                     .at(kMiddleX, middleY() - 25)
                     .z(1)
                     .named("agreement")
                     .in(frame);
    view->setBounceEnabled(true);
}

}  // namespace qm
