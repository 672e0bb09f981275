// MainMenuSoundScreen: the developers' level list, a screen of buttons that load scenes by name. It is on no
// road of the player: no start-up or menu scene leads to it; a build reaches it only where it places its
// scene (this one lists it last in the build list, for --scene). A button whose Index is negative loads the
// scene its Tag names, at once; one with an Index of 0 or more names a showcase battle after its object, which
// needs the battle controller: until the battle is part of the game such a tap is logged and does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "render/buttons/vo_sprite_button.h"

namespace Kestrava {

class Loader;

class MainMenuSoundScreen final : public engine::Component {
public:
    static constexpr std::string_view ShowcasePrefix = "b3_movie_";

    void Fields(engine::FieldSet& f) override { f("background", background)("levels", levels); }
    void Awake() override;
    void Start() override;

    void OnLevelTap(VoTech::VoButtonBase* button);
    bool ready() const { return ready_; }

    engine::Ref<engine::Object> background;
    engine::Ref<engine::Object> levels;

private:
    engine::Routine Prepare();

    bool ready_ = false;
};

}  // namespace Kestrava
