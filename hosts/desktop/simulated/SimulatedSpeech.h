#pragma once

#include <string>

#include "hosts/desktop/overlay/HostPrompt.h"
#include "platform/IseHelper.h"
#include "platform/host/TableHost.h"

namespace qm {

/// Stands in for speech evaluation. It records nothing: in a simulation the user picks how well the
/// word was read, and otherwise every evaluation fails as unavailable.
class SimulatedSpeech {
public:
    SimulatedSpeech(TableHost& host, bool simulating);

private:
    void start(const std::string& text, int sessionId);
    HostPrompt::Choice outcome(const char* caption, IseStatus status, std::string answer);
    void closePrompt();

    bool simulating_;
    int sessionId_ = 0;
    IseStatus status_ = IseStatus::Listening;
    /// The result XML or the error text, by the status.
    std::string answer_;
};

}  // namespace qm
