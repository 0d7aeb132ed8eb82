#pragma once

#include "products/phonics/script/Script.h"
#include "products/phonics/script/TrackClip.h"

namespace qm {

// Plays a clip and lasts until it is over or another has taken its place. Ending the node does not stop the sound.
class ScriptAudioTrack : public Script {
public:
    ScriptAudioTrack();

    // The file is looked up now, so it must have been downloaded.
    bool init(const Json& track, const Json& channels);

protected:
    void innerStart() override;
    void innerEnd() override { unschedule(); }

private:
    bool isClipOver() const;

    int trackId_;
    TrackClip clip_;
};

}  // namespace qm
