#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace qm {

// What a particle file says. The file is a property list whose keys are named as these members;
// every key is optional. A `Varied` member KEY also reads "KEYVariance", a colour is a string
// "r g b a" of four numbers from 0 to 1, and gravity and position variance are strings "x y".
// Lengths are design units, times seconds, angles degrees.
struct ParticleSettings {
    // Each particle draws its own value from `value` ± `variance`.
    template <typename T>
    struct Varied {
        T value{};
        T variance{};
    };
    using Rgba = std::array<float, 4>;

    std::string texture;      // a picture file or frame name; a soft round dot when absent
    int totalParticles = 50;  // the most that live at once
    float duration = -1;      // how long it emits; negative is for ever
    // Particles a second. When 0, the total is spread over one life, or over the duration if shorter.
    float emissionRate = 0;
    bool additive = false;     // adds light instead of covering
    bool followsNode = false;  // particles move with the node instead of staying where they were born
    Vec2 positionVariance;
    Vec2 gravity;
    float drag = 0;  // how quickly speed is lost, per second
    Varied<float> life{1};
    Varied<float> angle{90};  // anticlockwise from the x axis
    Varied<float> speed{100};
    Varied<float> radialAcceleration;
    Varied<float> tangentialAcceleration;
    Varied<float> startSize{32};  // the width
    Varied<float> endSize{-1};    // negative keeps the start size
    Varied<float> startSpin;      // clockwise
    Varied<float> endSpin;
    Varied<Rgba> startColor{{1, 1, 1, 1}};
    Varied<Rgba> endColor{{1, 1, 1, 0}};
};

// An emitter of particles. It starts as soon as it is on stage.
class ParticleSystem : public Node {
public:
    // Null when the file is missing, which SpriteFrameCache::onMissing is told of.
    static RefPtr<ParticleSystem> create(const std::string& file);

    explicit ParticleSystem(ParticleSettings settings);

    // The setters apply to the particles born from now on; gravity applies to all.
    void setTotalParticles(int total);
    int getTotalParticles() const { return settings_.totalParticles; }
    void setDuration(float seconds) { settings_.duration = seconds; }
    void setLife(float seconds) { settings_.life.value = seconds; }
    void setLifeVariance(float seconds) { settings_.life.variance = seconds; }
    void setSpeed(float speed) { settings_.speed.value = speed; }
    void setSpeedVariance(float variance) { settings_.speed.variance = variance; }
    void setAngle(float degrees) { settings_.angle.value = degrees; }
    void setGravity(Vec2 gravity) { settings_.gravity = gravity; }
    void setPositionVariance(Vec2 variance) { settings_.positionVariance = variance; }
    void setStartSize(float size) { settings_.startSize.value = size; }
    void setStartSizeVariance(float variance) { settings_.startSize.variance = variance; }
    void setEndSizeVariance(float variance) { settings_.endSize.variance = variance; }
    void setEndColor(Color color);
    // For everything that has no setter of its own.
    ParticleSettings& settings() { return settings_; }

    // Leaves its parent once it has stopped emitting and the last particle has died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    void stopEmitting() { emitting_ = false; }
    bool isEmitting() const { return emitting_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& world) override;

private:
    struct Particle {
        Vec2 birthplace;  // the emitter's world position when it was born
        Vec2 position, velocity;
        float radialAcceleration, tangentialAcceleration;
        float age, life;
        float startSize, endSize, startSpin, endSpin;
        ParticleSettings::Rgba startColor, endColor;
    };

    void emit(float dt);
    float emissionRate() const;
    Particle makeParticle(Vec2 birthplace);
    void move(Particle& particle, float dt) const;
    float spread();

    ParticleSettings settings_;
    RefPtr<SpriteFrame> frame_;
    std::vector<Particle> particles_;
    Vec2 lastWorldPosition_;
    std::minstd_rand noise_;
    float elapsed_ = 0;
    float owed_ = 0;  // particles due but not yet born
    bool emitting_ = true;
    bool autoRemove_ = false;
};

}  // namespace qm
