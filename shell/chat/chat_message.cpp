#include "shell/chat/chat_message.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/input/vo_touch_info.h"
#include "framework/text/vo_text.h"
#include "framework/unicode.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "shell/gamepad/gamepad_manager.h"
#include "ui/label_text.h"

namespace Kestrava {

namespace {

constexpr std::string_view kHiddenOpen = "<color=#00000000>";
constexpr std::string_view kHiddenClose = "</color>";

float FrameTime() { return engine::Engine::current().time().deltaTime; }

}  // namespace

void ChatMessageBase::Fields(engine::FieldSet& f) {
    f("text", text)("fastForward", fastForward)("opacityController", opacityController)("isLock", isLock);
}

void ChatMessageBase::OnDestroy() { modeListener_ = {}; }

bool ChatMessageBase::Tapped(VoTech::VoInputLayer* layer) {
    if (!layer) return false;
    // The back key moves the story on as a tap does.
    if (layer->Canceled()) return true;
    for (VoTech::VoTouchInfo* touch : layer->Touches())
        if (touch && touch->State() == VoTech::VoTouchState::Began) return true;
    const Gamepad* pad = GamepadManager::current()->currentGamepad();
    return pad && (pad->GetButtonDown(GamepadButton::Act, layer) || pad->GetButtonDown(GamepadButton::Cancel, layer));
}

void ChatMessageBase::WriteLabel(const std::string& value) { VoTech::SetLabelText(text.get(), value); }

engine::Routine ChatMessageBase::TypeText(VoTech::VoInputLayer* layer, float speed) {
    engine::Ref<VoTech::VoInputLayer> input(layer);
    const std::u16string units = VoTech::Unicode::ToUtf16(content);
    if (units.size() < 3 || !(speed > 0)) {
        WriteLabel(content);
        co_yield engine::NextFrame{};
        co_return;
    }
    const float characterTime = 1 / speed;
    std::size_t shown = 1;
    float elapsed = 0;
    std::string label;
    label.reserve(content.size() + kHiddenOpen.size() + kHiddenClose.size());
    const auto rebuild = [&] {
        label.clear();
        label += VoTech::Unicode::FromUtf16(std::u16string_view(units).substr(0, shown));
        label += kHiddenOpen;
        label += VoTech::Unicode::FromUtf16(std::u16string_view(units).substr(shown));
        label += kHiddenClose;
        WriteLabel(label);
    };
    rebuild();
    for (bool first = true;; first = false) {
        if (!first) elapsed += FrameTime();
        if (Tapped(input.get())) break;
        int steps = 0;
        while (elapsed >= characterTime) {
            elapsed -= characterTime;
            ++steps;
        }
        for (int n = 0; n < steps && shown < units.size(); ++n) {
            ++shown;
            while (shown < units.size() &&
                   (VoTech::Unicode::IsLowSurrogate(units[shown]) || VoTech::Unicode::IsWhiteSpace(units[shown])))
                ++shown;
        }
        if (shown >= units.size()) break;
        if (steps > 0) rebuild();
        co_yield engine::NextFrame{};
    }
    WriteLabel(content);
    co_yield engine::NextFrame{};
}

void ChatMessageBase::ApplyHint(VoTech::VoInputMode mode) {
    if (VoTech::VoSprite* hint = fastForward.get()) hint->SetOpacity(mode == VoTech::VoInputMode::Gamepad ? 0.0f : 1.0f);
}

void ChatMessageBase::ShowFastForward() {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    ApplyHint(input ? input->mode() : VoTech::VoInputMode::Unknown);
}

void ChatMessageBase::HideFastForward() {
    if (VoTech::VoSprite* hint = fastForward.get()) hint->SetOpacity(0);
}

void ChatMessageBase::OnInputModeChanged(VoTech::VoInputManager*, VoTech::VoInputMode, VoTech::VoInputMode to) {
    if (!isLock) ApplyHint(to);
}

void ChatMessageBase::ListenToModeChanges() {
    if (modeListener_.connected()) return;
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current())
        modeListener_ = input->modeChanged.Listen({this, &ChatMessageBase::OnInputModeChanged});
}

void ChatMessageEmpty::Fields(engine::FieldSet& f) {
    ChatMessageBase::Fields(f);
    f("wrapLength", wrapLength);
}

bool ChatMessageEmpty::CanReuse(std::string_view portrait, bool) const { return portrait.empty(); }

void ChatMessageEmpty::SetContent(std::string_view message, std::int32_t wrap, float scale) {
    content = VoTech::VoText::Wrap(message, wrap != 0 ? wrap : wrapLength);
    WriteLabel({});
    HideFastForward();
    engine::TextMesh* mesh = text.get();
    if (!mesh) return;
    if (scale != 1) {
        if (!charSize_) charSize_ = mesh->characterSize();
        mesh->SetCharacterSize(*charSize_ * scale);
    } else if (charSize_) {
        mesh->SetCharacterSize(*charSize_);
    }
}

void ChatMessageEmpty::Configure(std::string_view message, std::int32_t wrap, float scale) {
    SetContent(message, wrap, scale);
    ListenToModeChanges();
}

void ChatMessageEmpty::Reuse(std::string_view message, std::int32_t wrap, float scale) { SetContent(message, wrap, scale); }

}  // namespace Kestrava
