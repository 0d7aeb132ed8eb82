/*
 * Starts two nodes together and polls them every 0.01 s until the main one is done.
 */
#include "products/phonics/script/ScriptCompany.h"

namespace qm {

bool ScriptCompany::init(RefPtr<Script> main, RefPtr<Script> partner) {
    main_ = std::move(main);
    partner_ = std::move(partner);
    quiet_ = main_ && partner_ && main_->isQuiet() && partner_->isQuiet();
    return main_ && partner_;
}

void ScriptCompany::reset() {
    if (isNew()) return;
    Script::reset();
    main_->reset();
    partner_->reset();
}

void ScriptCompany::innerStart() {
    main_->start();
    partner_->start();
    schedule({.interval = 0.01f}, [this] {
        // May run on many ticks; end() does nothing after the first.
        if (main_->getTag() & kSilencePartner) partner_->end();
        if (main_->isDone()) end();
    });
}

void ScriptCompany::innerEnd() {
    // Only a running node is ended, so one that never started does not fire its onEnd.
    if (main_->isRunning()) main_->end();
    if (partner_->isRunning()) partner_->end();
    unschedule();
}

}  // namespace qm
