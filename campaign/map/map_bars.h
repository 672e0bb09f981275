// The map's small interface components: the gold bar and the experience bar, which follow the current hero,
// and the overlay marker.
// - WorldMapGoldBar shows the hero's gold at its first frame and at every change it hears of; it listens
//   only while enabled, so a change made while it was off shows at the next change.
// - WorldMapXPBar shows the level, "experience/next threshold" and a fill cropped from the right by the share
//   of the level still to go: empty below the level's start, full at the next threshold, and full at the
//   table's top level or for a level whose span is 0 (no division by zero).
// - WorldMapOverlay marks an overlay object (`background`: it is a background); it does nothing itself.
#pragma once

#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace VoTech {
class VoCroppedSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

namespace GameData {
class Player;
struct LevelInfo;
}  // namespace GameData

class WorldMapGoldBar final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { connection_ = {}; }
    void Show();
    bool attached() const { return connection_.connected(); }

    engine::Ref<VoTech::VoTextMesh> goldText;

private:
    void Attach();
    void OnGoldChanged(GameData::Player&) { Show(); }

    bool started_ = false;
    engine::Connection connection_;
};

// What the experience bar shows.
struct XPBarText {
    std::string level;
    std::string xp;
    int rightCrop = 0;
};
// For a hero of this level and experience over the level table, with a fill `width` units wide.
XPBarText ComputeXPBar(int level, int xp, std::span<const GameData::LevelInfo> table, float width);

class WorldMapXPBar final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void OnEnable() override;
    void OnDisable() override { connection_ = {}; }
    void Start() override { Refresh(); }
    void Refresh();

    engine::Ref<VoTech::VoTextMesh> levelText;
    engine::Ref<VoTech::VoTextMesh> xpText;
    engine::Ref<VoTech::VoCroppedSprite> xpFill;

private:
    void OnXPChanged(GameData::Player&) { Refresh(); }

    engine::Connection connection_;
};

class WorldMapOverlay final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("background", background); }

    bool background = false;
};

}  // namespace Kestrava
