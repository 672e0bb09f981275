// DuelNextPlayerIndicator: the banner of a two-player battle that says whose turn it is each time the acting
// side changes: "Battle.DuelFirstPlayer" for the side that started on the left, "Battle.DuelSecondPlayer" for
// the other, with an arrow that points towards that side. It fades in, stays and fades out on real time, so the
// battle's speed mode does not hurry it; the first turn of the battle stays longer. A new Play starts it again.
#pragma once

#include <string>

#include "battle/stack_builders.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoOpacityController;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class DuelNextPlayerIndicator final : public DuelNextPlayerIndicatorBase {
public:
    static constexpr const char* FirstPlayerKey = "Battle.DuelFirstPlayer";
    static constexpr const char* SecondPlayerKey = "Battle.DuelSecondPlayer";

    void Fields(engine::FieldSet& f) override;
    void Play(bool toEnemy, bool first) override;

    // The side last announced: true for the second player.
    bool announcesSecondPlayer() const { return toEnemy_; }
    // How many times the banner was played.
    int plays() const { return plays_; }

    engine::Ref<VoTech::VoTextMesh> label;
    engine::Ref<VoTech::VoSprite> arrow;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    float showSeconds = 1.2f;
    float firstSeconds = 2;
    float fadeSeconds = 0.25f;

private:
    engine::Routine Show(float seconds);
    engine::Routine Fade(float from, float to);

    engine::WaitHandle showing_;
    bool toEnemy_ = false;
    int plays_ = 0;
};

}  // namespace Kestrava
