#pragma once

#include <filesystem>
#include <vector>

#include "tools/art/list/Args.h"

namespace qm::art {

// Mono sound under construction.
class Sound {
public:
    // The speech synthesiser's own rate, so that nothing is resampled.
    static constexpr int kRate = 22050;

    // Mixes the layers of a sound list's line.
    static Sound compose(const std::vector<Args>& layers);
    // Chinese or English, told by the text. `pace` 1 is a teacher's normal speed.
    static Sound speech(const std::string& text, double pace);

    double seconds() const { return static_cast<double>(samples.size()) / kRate; }
    void mix(const Sound& other, double at, double gain = 1);
    void padTo(double seconds);
    void saveWave(const std::filesystem::path& file) const;
    // Encodes by the file's extension.
    void save(const std::filesystem::path& file) const;

    std::vector<float> samples;
};

}  // namespace qm::art
