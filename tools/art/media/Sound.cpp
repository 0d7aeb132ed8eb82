/*
 * Builds mono sound as floating-point samples and writes it to files. Each layer is played by its
 * recipe into a Sound of its own, which is then added to the result at an offset, so overlapping
 * sounds may exceed full scale until saveWave scales them down. Layers are taken in order, because
 * a start time can depend on what is already mixed. Speech comes from espeak-ng, and formats other
 * than WAV go through ffmpeg.
 */
#include "tools/art/media/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <random>

#include "tools/art/pipeline/Files.h"

namespace qm::art {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// Bytes before the samples in a WAV file with a plain PCM format; used for both reading and
// writing.
constexpr size_t kWaveHeader = 44;
// In seconds. It bounds start times and padded lengths, so a mistyped time cannot ask for a huge
// buffer.
constexpr double kLongest = 600;

// One sine wave of a note, at ratio times its pitch. A decay of 5 leaves e^-5, about 0.7 percent
// of the level, after a second.
struct Partial {
    double ratio, level, decay;  // The decay is per second.
};

struct Instrument {
    // Seconds from silence to full level. Both this and ring are divisors in playNote, so neither
    // may be zero.
    double attack;
    double ring;  // Seconds that a note sounds past its written length.
    std::vector<Partial> partials;
};

// The pad's ratios 1 and 1.004 beat slowly against each other, about 1.8 times a second at 440 Hz.
const std::map<std::string, Instrument> kInstruments = {
    {"bell", {0.002, 0.7, {{1, 1, 5}, {2, 0.35, 8}, {3.01, 0.12, 12}, {4.2, 0.08, 20}}}},
    {"marimba", {0.002, 0.3, {{1, 1, 10}, {4, 0.25, 35}, {9.2, 0.05, 70}}}},
    {"pluck", {0.004, 0.5, {{1, 1, 3.5}, {2, 0.45, 6}, {3, 0.2, 9}, {4, 0.08, 14}}}},
    {"flute", {0.05, 0.12, {{1, 0.8, 0.7}, {2, 0.15, 1}, {3, 0.05, 1.5}}}},
    {"horn", {0.025, 0.1, {{1, 0.6, 1}, {2, 0.4, 1.4}, {3, 0.26, 2}, {4, 0.14, 2.8}, {5, 0.07, 4}}}},
    {"pad", {0.3, 0.5, {{1, 0.5, 0.3}, {1.004, 0.3, 0.3}, {2, 0.08, 0.6}}}},
};

// `sample` is given the time in seconds.
template <typename Sample>
Sound synthesise(double seconds, Sample sample) {
    Sound sound;
    sound.padTo(seconds);
    // Calls sample exactly once for each position, in order of time. sweep and whoosh depend on
    // this, since they carry state from call to call.
    for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = sample(static_cast<double>(i) / Sound::kRate);
    return sound;
}

// The position of the letter in the string is its semitones above C, and A4 is 440 Hz. Bb3 has
// step 11, shift -1 and octave 3, which gives 440 * 2^(-11/12), about 233 Hz.
double pitchOf(const std::string& note) {
    const size_t step = note.size() < 2 ? std::string::npos : std::string("C_D_EF_G_A_B").find(note[0]);
    if (step == std::string::npos) throw std::runtime_error("'" + note + "' is not a note");
    const int shift = note[1] == '#' ? 1 : note[1] == 'b' ? -1 : 0;
    const double octave = parseNumber(note.substr(shift ? 2 : 1));
    return 440 * std::exp2(octave - 4 + (static_cast<int>(step) + shift - 9) / 12.0);
}

Sound playNote(const Instrument& instrument, double pitch, double length) {
    const double end = length + instrument.ring;
    return synthesise(end, [&](double t) {
        double value = 0;
        for (const Partial& partial : instrument.partials) {
            // A partial above half the sample rate would fold back as a wrong, lower pitch.
            if (pitch * partial.ratio > Sound::kRate / 2) continue;
            value += partial.level * std::exp(-partial.decay * t) * std::sin(kTurn * pitch * partial.ratio * t);
        }
        // The level rises over the attack and falls in a straight line to zero over the ring, so
        // the note ends without a click. The fall begins at the written length.
        return 0.3 * value * std::min({1.0, t / instrument.attack, (end - t) / instrument.ring});
    });
}

// With a step of 0.12, "C4+E4:2 - G4" plays a chord of 0.24 seconds, rests for 0.12 and starts G4
// at 0.36. up= counts semitones, so 12 doubles the pitch.
Sound playTune(const Instrument& instrument, Args& args) {
    const double step = args.number("step", 0.12), shift = std::exp2(args.number("up", 0) / 12);
    Sound tune;
    double at = 0;
    for (const std::string& word : split(args.requiredCaption(), " ")) {
        // Doubled spaces and bar lines take no time.
        if (word.empty() || word == "|") continue;
        const auto parts = split(word, ":");
        const double length = step * (parts.size() > 1 ? parseNumber(parts[1]) : 1);
        for (const std::string& note : split(parts[0], "+")) {
            if (note != "-") tune.mix(playNote(instrument, pitchOf(note) * shift, length), at);
        }
        // Advances by the written length only, so a ringing note overlaps the next.
        at += length;
    }
    // Keeps a rest at the end as part of the length, which a following layer with then relies on.
    tune.padTo(at);
    return tune;
}

Sound sweep(Args& args) {
    const double from = args.number("from", 400), to = args.number("to", 900), length = args.number("len", 0.15);
    double phase = 0;
    return synthesise(length, [&](double t) {
        // The phase is summed step by step because the frequency changes; multiplying the current
        // frequency by t would bend the pitch wrongly. The glide is geometric: 400 to 900 passes
        // 600 Hz halfway.
        phase += kTurn * from * std::pow(to / from, t / length) / Sound::kRate;
        // t stays below length, so the base of the power is never negative.
        return 0.45 * std::sin(phase) * std::min(1.0, t / 0.003) * std::pow(1 - t / length, 1.5);
    });
}

Sound whoosh(Args& args) {
    const double length = args.number("len", 0.4);
    // The default seed makes the noise the same on every run.
    std::minstd_rand random;
    double low = 0;
    return synthesise(length, [&](double t) {
        const double swell = std::sin(std::numbers::pi * t / length);
        // A low-pass filter over white noise. Its coefficient goes from 0.04 at the ends to 0.29
        // in the middle, so the sound brightens as it swells.
        low += (2.0 * random() / std::minstd_rand::max() - 1 - low) * (0.04 + 0.25 * swell);
        return 0.5 * low * swell * swell;
    });
}

Sound speak(const std::string& text, double pace, std::string voice, double pitch) {
    // Chinese characters are the only ones here whose UTF-8 starts at 0xE4 or above.
    const bool chinese = std::any_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0xE4; });
    if (voice.empty()) voice = chinese ? "cmn-latn-pinyin+f3" : "en-us+f3";
    const Scratch scratch;
    // The "--" keeps a text that starts with a dash from being taken as an option. A pace of 1.2
    // asks for 180 words a minute.
    runProgram({"espeak-ng", "-v", voice, "-s", std::to_string(std::lround(150 * pace)), "-p",
                std::to_string(std::lround(pitch)), "-w", scratch / "speech.wav", "--", text});
    const std::string wave = readFile(scratch / "speech.wav");
    Sound sound;
    // Steps over the header and reads 16-bit samples; an odd last byte is dropped.
    for (size_t at = kWaveHeader; at + 1 < wave.size(); at += 2) {
        int16_t sample;
        std::memcpy(&sample, &wave[at], 2);
        sound.samples.push_back(sample / 32768.0f);
    }
    return sound;
}

Sound playLayer(Args& args) {
    const std::string& recipe = args.recipe();
    if (kInstruments.contains(recipe)) return playTune(kInstruments.at(recipe), args);
    if (recipe == "sweep") return sweep(args);
    if (recipe == "whoosh") return whoosh(args);
    // Silence still has a length, so it can space out layers that use then.
    if (recipe == "silence") return synthesise(args.number("len", 0.5), [](double) { return 0; });
    if (recipe != "say") throw std::runtime_error("no sound recipe is named '" + recipe + "'");
    return speak(args.requiredCaption(), args.number("pace", 1), args.option("voice", ""), args.number("pitch", 55));
}

}  // namespace

Sound Sound::compose(const std::vector<Args>& layers) {
    Sound sound;
    double loop = 0;
    for (Args args : layers) {
        // then starts where everything mixed so far ends, ringing included. An at= beside it stays
        // unread, for requireAllRead to reject.
        const double at = args.flag("then") ? sound.seconds() : args.number("at", 0);
        const double gain = args.number("gain", 100) / 100;
        // The last layer that gives loop= decides for the whole sound.
        loop = args.number("loop", loop);
        sound.mix(playLayer(args), at, gain);
        args.requireAllRead();
    }
    // A loop of 2 seconds is 44100 samples, so sample 44200 is added to sample 100. Zero or less
    // means no loop.
    if (const auto length = static_cast<size_t>(std::max(0.0, loop) * kRate)) {
        // What rings on past the end comes round to the start.
        for (size_t i = length; i < sound.samples.size(); ++i) sound.samples[i % length] += sound.samples[i];
        // Also lengthens a sound shorter than its loop, with silence.
        sound.samples.resize(length);
    }
    return sound;
}

Sound Sound::speech(const std::string& text, double pace) {
    return speak(text, pace, "", 55);
}

void Sound::mix(const Sound& other, double at, double gain) {
    // Checked before the cast, as converting a negative number to size_t is undefined.
    if (at < 0 || at > kLongest) throw std::runtime_error("a sound starts out of range");
    const auto start = static_cast<size_t>(at * kRate);
    samples.resize(std::max(samples.size(), start + other.samples.size()));
    for (size_t i = 0; i < other.samples.size(); ++i) samples[start + i] += other.samples[i] * gain;
}

// Only ever lengthens; a sound that is already longer is left as it is.
void Sound::padTo(double seconds) {
    if (seconds < 0 || seconds > kLongest) throw std::runtime_error("a sound's length is out of range");
    samples.resize(std::max(samples.size(), static_cast<size_t>(seconds * kRate)));
}

void Sound::saveWave(const fs::path& file) const {
    std::string wave;
    // Writes the low byte first, as WAV requires. Four bytes can therefore carry two 16-bit
    // fields, the first in the low half.
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wave += static_cast<char>(value >> 8 * i);
    };
    wave += "RIFF";
    // This field counts the bytes that follow it, hence the header less its first 8.
    put(kWaveHeader - 8 + samples.size() * 2, 4);
    wave += "WAVEfmt ";
    // Format length; PCM, one channel; sample rate; byte rate; two bytes a frame, 16 bits.
    for (const uint32_t field : {16, 1 | 1 << 16, kRate, kRate * 2, 2 | 16 << 16}) put(field, 4);
    wave += "data";
    put(samples.size() * 2, 4);
    // Starting at 0.9 leaves quieter sound at its own level. With a peak of 1.8, all samples are
    // halved and the loudest lands on 0.9.
    float peak = 0.9f;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    for (const float sample : samples) put(static_cast<int16_t>(sample / peak * 0.9f * 32767), 2);
    writeFile(file, wave);
}

void Sound::save(const fs::path& file) const {
    if (file.extension() == ".wav") return saveWave(file);
    const Scratch scratch;
    saveWave(scratch / "sound.wav");
    runFfmpeg({"-i", scratch / "sound.wav", "-b:a", "64k", file});
}

}  // namespace qm::art
