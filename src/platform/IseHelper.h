#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// Where an evaluation stands. Any value not named here also means that it is still listening.
enum class IseStatus { Listening = 0, Evaluating = 2, ResultReady = 3, Error = 5 };

/// The host's speech evaluation. It never calls back: poll `getStatus` from a timer.
class IseHelper : public Singleton<IseHelper> {
public:
    /// Starts recording the pupil reading `text`. Gives the evaluation's id.
    int startListen(const std::string& text);
    /// Ends the recording; scoring goes on.
    void stopListen();
    void cancelListen();

    IseStatus getStatus(int sessionId) const;
    /// The result XML and the error text of the last evaluation.
    std::string getListenResult() const;
    std::string getErrorMsg() const;

private:
    int lastSessionId_ = 10000;
};

}  // namespace qm
