#pragma once

namespace qm {

enum class Ease {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The eased progress: exactly 0 at 0 and 1 at 1. In is t^rate and Out is t^(1 / rate).
float eased(Ease curve, float t, float rate = 2);

// The curve that retraces `curve` backwards.
Ease mirrored(Ease curve);

}  // namespace qm
