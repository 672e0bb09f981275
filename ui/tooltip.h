// Tooltip: a small speech bubble (not a window) that explains something at a point: an attribute of a
// creature card, an effect icon, a hero attribute. It fades in once textures have loaded, mirrors its bubble
// away from any screen edge it would come within 10 units of (once, when it appears; the view is taken as
// centred on the world origin), and fades out and destroys itself when closed.
//
// The tooltip's position is the point it refers to; the bubble is the VoSprite on its own object and the text
// a label at an offset from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "engine/graphics/graphics_types.h"
#include "render/render_types.h"

namespace VoTech {

class Tooltip : public engine::Component {
public:
    static constexpr float AppearTime = 0.3f;
    static constexpr float EdgeMargin = 10;
    static constexpr int WrapLength = 30;

    enum class State : std::int32_t { Created = 0, Appearing = 1, Shown = 2, Closed = 3 };

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    // Closes from any state: before the start it is destroyed at once (onClose not called); while fading in
    // it fades out from the opacity reached; a second call does nothing.
    void Close();

    State state() const { return state_; }
    bool isVisible() const { return isVisible_; }

    std::string text;
    engine::Ref<VoOpacityController> opacityController;
    engine::Ref<VoTextMesh> textMesh;
    // Called once when a tooltip that began to appear is closed.
    std::function<void()> onClose;

protected:
    // Shows the text wrapped at 30 characters.
    virtual void Configure();
    // Called when a tooltip that began to appear closes.
    virtual void Cleanup() {}
    // Mirrors the bubble on the axes where it would come within the margin of the camera's view.
    virtual void ConfigureLayout(engine::Camera* camera);
    // Negates the bubble's scale and offset on each mirrored axis, then the content's.
    virtual void Invert(bool invertX, bool invertY);
    // Moves the text label to the other side on each mirrored axis.
    virtual void InvertContent(bool invertX, bool invertY);

private:
    engine::Routine Appear();
    engine::Routine Disappear();
    float Opacity() const;
    void SetOpacity(float value);

    State state_ = State::Created;
    bool isVisible_ = false;
    engine::WaitHandle appear_;
};

}  // namespace VoTech
