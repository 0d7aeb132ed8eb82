/*
 * Supplies screens that write their lifecycle hooks as words into one string, and a fixture that
 * owns the string and readies the director. Tests act on the director and compare the string with
 * the expected order of hooks. Probes keep a reference to the fixture's string, so their hooks
 * must not run once the fixture is gone.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "framework/VDirector.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {

// A screen that writes its hooks into a shared story: "A.load0" is willLoad with the start method 0.
template <class Base>
class Probe : public Base {
public:
    // The parameter hides the member of the same name, so the assignment needs this.
    Probe(std::string name, std::string& story) : story_(story) { this->name = std::move(name); }

    std::function<void()> onLoad, onEnter, onExit;

protected:
    void willLoad() override { tell("load" + number(this->startMethod), onLoad); }
    void willEnter() override { tell("enter", onEnter); }
    void willExit() override { tell("exit" + number(this->finishMethod), onExit); }

    // The word is written before the callback runs, so whatever the callback causes appears after
    // its own hook.
    void tell(const std::string& what, std::function<void()> then = {}) {
        story_ += (story_.empty() ? "" : " ") + this->name + "." + what;
        if (then) then();
    }

private:
    static std::string number(VSceneBase::Method method) { return std::to_string(static_cast<int>(method)); }

    std::string& story_;
};

template <class Base>
class CoverableProbe : public Probe<Base> {
public:
    using Probe<Base>::Probe;

protected:
    void willCover() override { this->tell("cover"); }
    // Data follows the word directly and null adds nothing, so a plain "A.discover" means that A
    // was uncovered without data.
    void willDiscover(const Json& data) override { this->tell("discover" + (data.isNull() ? "" : data.dump())); }
};

using ProbeScene = CoverableProbe<VScene>;
using ProbeFragment = CoverableProbe<VFragment>;
using ProbePanel = Probe<VPanel>;

class ProbeTest : public ScreenTest {
protected:
    ProbeTest() {
        director->createWorld();
        director->appFinishLoading();
    }

    RefPtr<ProbeScene> scene(const char* name) { return makeRef<ProbeScene>(name, story_); }
    RefPtr<ProbePanel> panel(const char* name) { return makeRef<ProbePanel>(name, story_); }
    RefPtr<ProbeFragment> fragment(const char* name) { return makeRef<ProbeFragment>(name, story_); }

    // The story of the start is thrown away, so a test's next reading begins after "A.load0
    // A.enter".
    RefPtr<ProbeScene> startedScene(const char* name) {
        const auto made = scene(name);
        director->startScene(made);
        story();
        return made;
    }
    RefPtr<ProbePanel> startedPanel(const char* name) {
        const auto made = panel(name);
        director->startPanel(made);
        story();
        return made;
    }

    // What has happened since the last call.
    std::string story() { return std::exchange(story_, {}); }

    VDirector* director = VDirector::getInstance();

private:
    std::string story_;
};

}  // namespace qm::test
