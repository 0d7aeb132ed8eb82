#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Budgets.h"
#include "engine/render/Texture.h"

namespace qm {

// The frames of an animation file, painted one after another onto a canvas, which is the pixels of a changing
// texture. Loading lists and decodes what it keeps, and may take a while: it is done off the main thread, which then
// only plays the movie, painting frames that are decoded already. Each format has a decoder of its own
// (engine/render/decode/).
class Movie {
public:
    // Null when the file is no animation of a format that plays, or when it cannot play within `allowance`.
    static std::unique_ptr<Movie> load(const std::string& path, std::int64_t allowance = budget::kAnimationBytes);
    // Whether the first bytes of a file are those of an animation that only a movie shows: a GIF, or a WebP with
    // frames.
    static bool isAnimation(std::span<const std::uint8_t> head);
    static bool isAnimationFile(const std::string& path);

    virtual ~Movie() = default;

    virtual int getFrameCount() const = 0;
    virtual int getFrameIndex() const = 0;
    // A changing texture whose pixels are the canvas, told of the rows that change at each takeChanges.
    virtual const RefPtr<Texture>& getTexture() const = 0;
    // Lets the time pass and shows the frame that is due then, or runs late when that would hold up the frame.
    virtual void play(float seconds) = 0;

    // A rectangle of the canvas; empty when its right is not past its left.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool isEmpty() const { return right <= left || bottom <= top; }
        std::int64_t pixels() const { return isEmpty() ? 0 : std::int64_t{right - left} * (bottom - top); }
        bool contains(const Area& other) const;
        bool operator==(const Area&) const = default;
        void add(const Area& other);
        Area within(const Area& other) const;
    };
    // What has changed on the canvas since the last call, which the texture then takes.
    virtual Area takeChanges() = 0;
};

}  // namespace qm
