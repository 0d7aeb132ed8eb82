#pragma once

#include <string>

#include "base/Json.h"
#include "community/effects/MessageEffect.h"

namespace qm {

enum class ClanEffectKind { Join = 1, Promote = 3, Demote = 4, Leave = 5 };

/// Shows the pupil joining, rising in, falling in or leaving a clan. A clan is {"type", "name"}; with a type that has
/// no emblem the effect ends at once.
class UpgradeClanEffect : public MessageEffect {
public:
    static RefPtr<UpgradeClanEffect> create(ClanEffectKind kind, const Json& oldClan, const Json& newClan) {
        return makeInitialised<UpgradeClanEffect>(kind, oldClan, newClan);
    }
    ~UpgradeClanEffect() override;

    /// It plays as soon as the clans' fonts are loaded.
    bool init(ClanEffectKind kind, const Json& oldClan, const Json& newClan);
    /// Until the fonts are there only the veil shows, so a tap in that moment would end an effect that showed
    /// nothing; it is ignored and the effect plays when they arrive.
    void hide() override {
        if (played_) shrinkAway(content_);
    }

private:
    void play();
    bool isPlayable(int fromType, int toType) const;
    void join(int type, const std::string& name);
    void levelUp(int fromType, int toType, const std::string& name);
    void levelDown(int fromType, int toType, const std::string& name);
    void explodeAroundTribe();
    void addNameBanner(const std::string& banner, int fontType, const std::string& name, float wait);
    void addTip(const std::string& text, float wait);
    void initLight(bool success) { addLight(content_, success); }

    ClanEffectKind kind_ = ClanEffectKind::Join;
    Json oldClan_;
    Json newClan_;
    Node* content_ = nullptr;
    bool played_ = false;
};

}  // namespace qm
