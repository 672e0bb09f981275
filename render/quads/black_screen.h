// VoBlackScreen: a full-screen black cover with its own camera, made from the template "VoTech/BlackScreen".
// It fades in (or appears at once), survives scene loads, and on Hide fades out and removes itself; a way to
// hide a scene change.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "engine/graphics/camera.h"
#include "render/render_types.h"

namespace VoTech {

class VoBlackScreen final : public engine::Component {
public:
    static constexpr std::string_view TemplatePath = "VoTech/BlackScreen";
    static constexpr float FadeInSeconds = 0.3f;
    static constexpr float FadeOutSeconds = 0.4f;

    // A new cover from the template at the origin; null (logged) when the template or its VoBlackScreen is
    // missing.
    static VoBlackScreen* Create(bool showInstant);

    VoBlackScreen();
    // "background" (the black VoBackground) and "camera" (the cover's own camera), both in the template.
    void Fields(engine::FieldSet& f) override { f("background", background)("camera", camera); }
    // Sizes camera and quad to the screen, before the background starts.
    void Awake() override;
    // Keeps the cover across scene loads and fades it in.
    void Start() override;

    // Starts the fade-out (the routine "DoHide"); the handle finishes once the cover is gone.
    engine::WaitHandle Hide();

    bool showInstant() const { return showInstant_; }

    engine::Ref<VoBackground> background;
    engine::Ref<engine::Camera> camera;

private:
    engine::Routine FadeIn();
    engine::Routine DoHide();
    void SetCoverOpacity(float value);

    bool showInstant_ = false;
};

}  // namespace VoTech
