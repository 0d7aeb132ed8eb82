/*
 * Translates the options of a particles line into the keys of a property list. Options that are
 * absent add no key, except totalParticles, which has a default. Numbers and colours are parsed
 * and spelled out again rather than copied, and the line is checked for unread options once every
 * known one has been asked for.
 */
#include "tools/art/media/Particles.h"

#include "tools/art/paint/Color.h"
#include "tools/art/pipeline/Files.h"

namespace qm::art {
namespace {

// Only the value is escaped; keys and types come from the fixed names below.
std::string member(const std::string& key, const std::string& type, const std::string& value) {
    return "<key>" + key + "</key><" + type + ">" + escapeXml(value) + "</" + type + ">\n";
}

std::string number(const std::string& text) {
    return std::to_string(parseNumber(text));
}

std::string components(const std::string& text) {
    const Color c = parseColor(text);
    return std::to_string(c.r) + ' ' + std::to_string(c.g) + ' ' + std::to_string(c.b) + ' ' + std::to_string(c.a);
}

// "value" or "value~variance".
std::string varied(Args& args, const std::string& key, const std::string& type,
                   std::string (*spell)(const std::string&)) {
    // life=2~0.5 gives life 2 and lifeVariance 0.5, both spelled by the same function.
    const auto text = args.option(key);
    if (!text) return {};
    const auto halves = split(*text, "~");
    return member(key, type, spell(halves[0])) +
           (halves.size() > 1 ? member(key + "Variance", type, spell(halves[1])) : "");
}

}  // namespace

std::string particleFile(Args args) {
    std::string members;
    if (const auto texture = args.option("texture")) members += member("texture", "string", *texture);
    // The cast drops a fraction, so 12.9 becomes 12.
    members += member("totalParticles", "integer", std::to_string(static_cast<int>(args.number("totalParticles", 50))));
    for (const char* key : {"duration", "emissionRate", "drag", "life", "angle", "speed", "radialAcceleration",
                            "tangentialAcceleration", "startSize", "endSize", "startSpin", "endSpin"}) {
        members += varied(args, key, "real", number);
    }
    for (const char* key : {"startColor", "endColor"}) members += varied(args, key, "string", components);
    for (const char* key : {"gravity", "positionVariance"}) {
        // The list separates x and y by a comma, the property list by a space.
        if (const auto pair = args.option(key)) {
            const auto [x, y] = splitPair(*pair, ",");
            members += member(key, "string", number(x) + ' ' + number(y));
        }
    }
    for (const std::string key : {"additive", "followsNode"}) {
        if (args.flag(key)) members += "<key>" + key + "</key><true/>\n";
    }
    // Has to come after the last option is read, or valid options would count as unknown.
    args.requireAllRead();
    return propertyList(members);
}

}  // namespace qm::art
