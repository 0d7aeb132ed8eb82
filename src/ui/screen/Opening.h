#pragma once

#include <concepts>
#include <string>

#include "framework/VDirector.h"

/// Opening screens with an intent, and the two toasts: `openPanel<HomeworkDetailPanel>({{"homework_id", id}})`.
namespace qm {

/// Adds the members of `intent` to the screen's intent and starts it; `flags` may be START_REPLACE.
void openScene(RefPtr<VScene> scene, const Json& intent = {}, int flags = 0);
void openPanel(RefPtr<VPanel> panel, const Json& intent = {}, int flags = 0);

template <std::derived_from<VScene> Scene>
void openScene(const Json& intent = {}, int flags = 0) {
    openScene(makeRef<Scene>(), intent, flags);
}

template <std::derived_from<VPanel> Panel>
void openPanel(const Json& intent = {}, int flags = 0) {
    openPanel(makeRef<Panel>(), intent, flags);
}

/// Opens a panel and notes which one in the opener's instance data, as "open_tag", for its willDiscover.
void openTaggedPanel(VSceneBase* opener, const std::string& tag, RefPtr<VPanel> panel, const Json& intent = {});
/// The tag of the panel that the screen opened last.
std::string openTag(const VSceneBase* opener);

/// The text may be markup.
void toastSuccess(const std::string& text);
void toastError(const std::string& text);

}  // namespace qm
