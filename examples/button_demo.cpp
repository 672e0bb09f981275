// The demo's row of buttons.
#include "examples/button_demo.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "render/buttons/vo_sprite_button.h"

namespace Kestrava::Examples {

// Wires up the sprite buttons below its object at the start and refreshes their hover look every
// frame. Start completes missing touch areas and gives each button a tap handler that refers back
// to this row; Update tests the mouse's world position against each button.
void DemoButtonRow::Start() {
    for (auto* button : object()->GetComponentsInChildren<VoTech::VoSpriteButton>()) {
        // One zero side is enough to count as unset, so 40 by 0 is replaced too.
        if (button->TouchArea.width == 0 || button->TouchArea.height == 0)
            if (auto* sprite = button->object()->GetComponent<VoTech::VoSprite>())
                button->TouchArea = sprite->GetSpriteArea();
        button->TapHandler = [self = engine::Ref<DemoButtonRow>(this)](VoTech::VoButtonBase* b) {
            engine::Log::Info("button " + b->object()->name() + " tapped");
            // The row is looked up at tap time and may be null by then; the tap itself has already
            // been logged.
            const DemoButtonRow* row = self.get();
            if (!row || b->object() != row->toggle.get()) return;
            if (engine::Object* t = row->target.get())
                if (auto* other = t->GetComponent<VoTech::VoButtonBase>()) {
                    other->IsEnabled = !other->IsEnabled;
                    engine::Log::Info("button " + t->name() + (other->IsEnabled ? " enabled" : " disabled"));
                }
        };
    }
}

void DemoButtonRow::Update() {
    engine::Input* input = engine::Input::instance();
    engine::Camera* camera = engine::Camera::main();
    if (!input || !camera || !input->mousePresent()) return;
    const engine::Vec2 mouse = input->mousePosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
    // The buttons are collected anew each frame, so one added after Start hovers too, though it
    // gets no tap handler here.
    for (auto* button : object()->GetComponentsInChildren<VoTech::VoSpriteButton>())
        button->SetHover(button->CheckPosition({world.x, world.y}));
}

void RegisterButtonDemo() { engine::ComponentRegistry::Register<DemoButtonRow>("DemoButtonRow"); }

}  // namespace Kestrava::Examples
