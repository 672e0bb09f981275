/*
 * Announces whose turn it is in a two-player battle. Play sets the text and the arrow, then starts
 * a routine that fades the notice in, holds it and fades it out. It all runs on unscaled time, so
 * a changed time scale does not shorten it.
 */
#include "battle/hud/duel_indicator.h"

#include "engine/core/engine.h"
#include "framework/localization/localization.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {

void DuelNextPlayerIndicator::Fields(engine::FieldSet& f) {
    f("label", label)("arrow", arrow)("opacityController", opacityController)("showSeconds", showSeconds)(
        "firstSeconds", firstSeconds)("fadeSeconds", fadeSeconds);
}

void DuelNextPlayerIndicator::Play(bool toEnemy, bool first) {
    toEnemy_ = toEnemy;
    ++plays_;
    if (VoTech::VoTextMesh* text = label.get())
        text->SetText(VoTech::Localization::GetMessage(toEnemy ? SecondPlayerKey : FirstPlayerKey));
    // The arrow points down as drawn: turned a quarter towards the side that plays.
    if (VoTech::VoSprite* pointer = arrow.get()) pointer->transform().SetLocalRotation(toEnemy ? 90.0f : -90.0f);
    // A notice still showing is stopped first, or two routines would set the same opacity.
    StopRoutine(showing_);
    showing_ = StartRoutine(Show(first ? firstSeconds : showSeconds), "Show");
}

// With fadeSeconds at 0 the loop, and so the division, is skipped and the end value is set
// directly.
engine::Routine DuelNextPlayerIndicator::Fade(float from, float to) {
    for (float t = 0; t < fadeSeconds; t += engine::Engine::current().time().unscaledDeltaTime) {
        if (VoTech::VoOpacityController* o = opacityController.get())
            o->SetOpacity(from + (to - from) * t / fadeSeconds);
        co_yield engine::NextFrame{};
    }
    if (VoTech::VoOpacityController* o = opacityController.get()) o->SetOpacity(to);
}

engine::Routine DuelNextPlayerIndicator::Show(float seconds) {
    co_yield Fade(0, 1);
    for (float t = 0; t < seconds; t += engine::Engine::current().time().unscaledDeltaTime)
        co_yield engine::NextFrame{};
    co_yield Fade(1, 0);
}

}  // namespace Kestrava
