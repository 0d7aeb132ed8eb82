#pragma once

#include <vector>

namespace qm {

// Plays sound faster or slower at the same pitch: pieces of the input are laid over each other at the output's
// pace, each where it best continues the piece before. Samples are interleaved floats.
class TimeStretch {
public:
    TimeStretch(int channels, int rate);

    // Forgets what it holds, as after a seek.
    void reset();
    // Appends to `output` what `frames` frames of input give at `speed`. What comes out lags the input by a
    // piece, about 40 ms.
    void process(const float* input, int frames, double speed, std::vector<float>& output);

private:
    float similarity(int start, int against) const;

    int channels_;
    int hop_;     // frames between pieces in the output: half a piece
    int search_;  // how far from its place a piece may be taken
    std::vector<float> window_;
    std::vector<float> input_;
    std::vector<float> tail_;  // the second half of the piece before, weighted
    double next_ = 0;          // where, in input_, the next piece belongs
    int last_ = -1;            // where the piece before was taken
};

}  // namespace qm
