/*
 * Reads a particle effect's settings from a property list, then gives birth to particles, moves
 * them and draws each as a turned quad. Each update moves the living, removes the expired and only
 * then emits, so freed places can be filled in the same frame and newcomers start at age 0. A
 * particle's position is relative to its birthplace, which is kept in world coordinates; draw
 * brings the two together. What varies is drawn at random once, at birth, so later changes to the
 * settings' start and end values touch only particles not yet born.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/render/Disc.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm {
namespace {

constexpr int kMostParticles = 5000;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

class SettingsReader {
public:
    // Keeps a reference, so the property list must outlive the reader.
    explicit SettingsReader(const PropertyList& file) : file_(file) {}

    template <typename T>
    void operator()(const std::string& key, T& value) const {
        // A key that is absent leaves the default in place.
        if (const auto* member = file_.find(key)) {
            std::istringstream text(member->text);
            read(text, value);
        }
    }
    // Reads two keys: for "life", the value comes from "life" and the variance from
    // "lifeVariance".
    template <typename T>
    void operator()(const std::string& key, ParticleSettings::Varied<T>& varied) const {
        (*this)(key, varied.value);
        (*this)(key + "Variance", varied.variance);
    }

private:
    // A bool has to be written as 0 or 1, as a stream does not read words for it by default.
    static void read(std::istream& text, auto& value) { text >> value; }
    static void read(std::istream& text, Vec2& value) { text >> value.x >> value.y; }
    static void read(std::istream& text, ParticleSettings::Rgba& color) {
        for (float& channel : color) text >> channel;
    }

    const PropertyList& file_;
};

ParticleSettings readSettings(const PropertyList& file) {
    const SettingsReader read(file);
    ParticleSettings settings;
    read("texture", settings.texture);
    read("totalParticles", settings.totalParticles);
    read("duration", settings.duration);
    read("emissionRate", settings.emissionRate);
    read("additive", settings.additive);
    read("followsNode", settings.followsNode);
    read("positionVariance", settings.positionVariance);
    read("gravity", settings.gravity);
    read("drag", settings.drag);
    read("life", settings.life);
    read("angle", settings.angle);
    read("speed", settings.speed);
    read("radialAcceleration", settings.radialAcceleration);
    read("tangentialAcceleration", settings.tangentialAcceleration);
    read("startSize", settings.startSize);
    read("endSize", settings.endSize);
    read("startSpin", settings.startSpin);
    read("endSpin", settings.endSpin);
    read("startColor", settings.startColor);
    read("endColor", settings.endColor);
    return settings;
}

// Made on first use and then found in the cache by its name, so that systems without a picture
// share one texture.
RefPtr<SpriteFrame> softDot() {
    constexpr const char* kName = "<soft dot>";
    constexpr int kRadius = 32;
    auto* cache = SpriteFrameCache::getInstance();
    if (!cache->findFrame(kName)) {
        // Strength falls from the centre to 0 at the rim: at distance 16 it is 1.5 * (1 - 16 / 32)
        // = 0.75. It is 1 or more in the inner third.
        const auto dot = makeDisc(2 * kRadius, [](float distance) { return 1.5f * (1 - distance / kRadius); });
        cache->addSpriteFrame(SpriteFrame::create(dot), kName);
    }
    return cache->findFrame(kName);
}

Color blend(const ParticleSettings::Rgba& from, const ParticleSettings::Rgba& to, float t) {
    // Channels and t must lie within 0 to 1, or the cast to a byte would overflow. Birth clamps
    // the colours, and update removes particles before t reaches 1. From 1 to 0 at a quarter gives
    // 191.
    const auto channel = [&](int i) { return static_cast<std::uint8_t>((from[i] + (to[i] - from[i]) * t) * 255); };
    return {channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    const auto properties = PropertyList::load(file);
    if (properties.members.empty()) {
        SpriteFrameCache::getInstance()->reportMissing(file);
        return nullptr;
    }
    return makeRef<ParticleSystem>(readSettings(properties));
}

ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(std::move(settings)), noise_(Random::integer(1, 1 << 30)) {
    if (!settings_.texture.empty()) frame_ = SpriteFrameCache::getInstance()->getFrameOrFile(settings_.texture);
    // Also stands in for a texture that was not found, so draw can use the frame without a check.
    if (!frame_) frame_ = softDot();
    // Passes the file's own number through the same limits as a caller's.
    setTotalParticles(settings_.totalParticles);
    scheduleUpdate();
}

void ParticleSystem::setTotalParticles(int total) {
    settings_.totalParticles = std::clamp(total, 0, kMostParticles);
}

void ParticleSystem::setEndColor(Color color) {
    // The variance stays as it was, so new particles still scatter around this colour.
    settings_.endColor.value = {color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f};
}

void ParticleSystem::update(float dt) {
    for (Particle& particle : particles_) move(particle, dt);
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (emitting_) emit(dt);
    // Stays last, as leaving the parent may release the last reference to this system.
    if (autoRemove_ && !emitting_ && particles_.empty()) removeFromParent();
}

// Without a rate of its own, the system spreads its total over one life, or over the duration if
// shorter. 100 particles that live 2 seconds make 50 a second when endless, and 200 a second when
// the duration is 0.5. A negative duration never ends.
float ParticleSystem::emissionRate() const {
    if (settings_.emissionRate > 0) return settings_.emissionRate;
    const float life = settings_.life.value;
    const float span = settings_.duration < 0 ? life : std::min(life, settings_.duration);
    return settings_.totalParticles / std::max(span, 0.001f);
}

void ParticleSystem::emit(float dt) {
    const Vec2 here = toWorld({});
    // The first time there is no earlier place, so the trail starts where the node is now.
    const Vec2 before = elapsed_ > 0 ? lastWorldPosition_ : here;
    lastWorldPosition_ = here;

    const bool ends = settings_.duration >= 0 && elapsed_ + dt >= settings_.duration;
    // The last step counts only the time left. With a duration of 0 and no rate set, total / 0.001
    // for 0.001 seconds comes to about the whole total: a single burst.
    owed_ += emissionRate() * (ends ? std::max(settings_.duration - elapsed_, 0.001f) : dt);
    elapsed_ += dt;
    emitting_ = !ends;

    const float due = std::floor(owed_);
    // The fraction is carried over: at 30 a second and 60 frames a second, one particle is born
    // every other frame.
    owed_ -= due;
    // Births for which there is no room are lost, not owed, so no burst follows when places come
    // free. If the total was lowered below the living, the count is negative and the loop does not
    // run.
    const int count = static_cast<int>(std::min<float>(due, settings_.totalParticles - getParticleCount()));
    // Spread along the way travelled, so that a fast emitter leaves an unbroken trail.
    for (int i = 1; i <= count; ++i) {
        // The last one is born exactly here, and the first a step past the old place, which the
        // previous frame already reached.
        particles_.push_back(makeParticle(before + (here - before) * (static_cast<float>(i) / count)));
    }
}

// From -1 to 1. Each system has a generator of its own, so that how many frames it happens to run
// never changes what the shared one gives to others.
float ParticleSystem::spread() {
    return std::uniform_real_distribution<float>(-1, 1)(noise_);
}

ParticleSystem::Particle ParticleSystem::makeParticle(Vec2 birthplace) {
    // A value of 10 with a variance of 2 gives 8 to 12.
    const auto vary = [this](const ParticleSettings::Varied<float>& varied) {
        return varied.value + varied.variance * spread();
    };
    const auto varyColor = [&](const ParticleSettings::Varied<ParticleSettings::Rgba>& varied) {
        ParticleSettings::Rgba color;
        for (int i = 0; i < 4; ++i) color[i] = std::clamp(vary({varied.value[i], varied.variance[i]}), 0.f, 1.f);
        return color;
    };
    const float angle = vary(settings_.angle) * kRadiansPerDegree;
    // Worked out beforehand because a negative end size means that the particle keeps the size it
    // was born with.
    const float size = std::max(vary(settings_.startSize), 0.f);
    // Life is at least 0.001, so that draw can divide the age by it.
    return {.birthplace = birthplace,
            .position = {settings_.positionVariance.x * spread(), settings_.positionVariance.y * spread()},
            .velocity = Vec2{std::cos(angle), std::sin(angle)} * vary(settings_.speed),
            .radialAcceleration = vary(settings_.radialAcceleration),
            .tangentialAcceleration = vary(settings_.tangentialAcceleration),
            .age = 0,
            .life = std::max(vary(settings_.life), 0.001f),
            .startSize = size,
            .endSize = settings_.endSize.value < 0 ? size : std::max(vary(settings_.endSize), 0.f),
            .startSpin = vary(settings_.startSpin),
            .endSpin = vary(settings_.endSpin),
            .startColor = varyColor(settings_.startColor),
            .endColor = varyColor(settings_.endColor)};
}

void ParticleSystem::move(Particle& particle, float dt) const {
    Vec2 acceleration = settings_.gravity;
    // At its birthplace a particle has no outward direction, and dividing by the distance would
    // give NaN.
    if (const float distance = particle.position.length(); distance > 0) {
        const Vec2 outward = particle.position / distance;
        acceleration += outward * particle.radialAcceleration;
        acceleration += Vec2{-outward.y, outward.x} * particle.tangentialAcceleration;
    }
    // Dividing lets drag slow a particle but never turn it back, however long the frame: with a
    // drag of 2 and a step of 1 second, a speed of 9 becomes 3, where subtracting would give -9.
    particle.velocity = (particle.velocity + acceleration * dt) / (1 + settings_.drag * dt);
    particle.position += particle.velocity * dt;
    particle.age += dt;
}

void ParticleSystem::draw(Renderer& renderer, const Transform& world) {
    const Transform toLocal = world.inverse();
    // A particle's size is its width; the height follows the frame, so a 64 by 32 picture is half
    // as high as it is wide.
    const float aspect = frame_->getSize().height / frame_->getSize().width;
    const int opacity = displayedOpacity();
    for (const Particle& particle : particles_) {
        const float t = particle.age / particle.life;
        const float width = std::lerp(particle.startSize, particle.endSize, t);
        const float spin = std::lerp(particle.startSpin, particle.endSpin, t) * kRadiansPerDegree;
        const Tint tint = Tint::of(blend(particle.startColor, particle.endColor, t), opacity);
        // Particles that follow the node are placed around its present origin. The others have
        // their birthplace turned back into local coordinates at each draw, which cancels the
        // node's movement once the renderer applies the world transform.
        const Vec2 center = particle.position + (settings_.followsNode ? Vec2{} : toLocal.apply(particle.birthplace));
        // Positive spin turns clockwise when y points up: 90 degrees point right to (0, -1) and up
        // to (1, 0).
        const Vec2 right = Vec2{std::cos(spin), -std::sin(spin)} * width;
        const Vec2 up = Vec2{-right.y, right.x} * aspect;

        Quad quad =
            makeQuad({-0.5f, -0.5f, 1, 1}, frame_->getTextureArea(), settings_.additive ? tint.additive() : tint);
        // The corners start as a unit square around 0, so each coordinate is a share of the two
        // axes, and the turn is about the centre.
        for (Vertex& corner : quad) corner.position = center + right * corner.position.x + up * corner.position.y;
        renderer.draw(frame_->getTexture(), quad, world, globalZ());
    }
}

}  // namespace qm
