#pragma once

namespace qm {

// Installs the app-wide listener that completes WeChat's subscribe messages, in place of an earlier one.
void listenForSubscribeResults();

}  // namespace qm
