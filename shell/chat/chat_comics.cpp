#include "shell/chat/chat_comics.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/buttons/touch_layer_area.h"
#include "render/core/graphics_core.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/textures/texture_manager.h"
#include "shell/chat/chat_message.h"

namespace Kestrava {

namespace {

float FrameTime() { return engine::Engine::current().time().deltaTime; }

bool StillLoading() {
    return VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading();
}

}  // namespace

void ChatComics::Fields(engine::FieldSet& f) {
    f("chatMessagePrototype", chatMessagePrototype)("opacityController", opacityController)("startOffset", startOffset)(
        "typeSpeed", typeSpeed)("background", background);
}

void ChatComics::DoAwake() {
    if (VoTech::TouchLayerArea* area = object()->GetComponent<VoTech::TouchLayerArea>()) layer_ = engine::Ref(area->Layer());
    shiftY_ = startOffset;
    if (const engine::Camera* camera = VoTech::VoGraphicsCore::FindCameraFor(object())) {
        const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
        const float original = core ? core->originalCameraSize() : camera->orthographicSize();
        shiftY_ -= camera->orthographicSize() - original;
    }
    SetBoxOpacity(0);
}

void ChatComics::Start() {
    const engine::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y + shiftY_, p.z});
}

void ChatComics::SetBoxOpacity(float value) {
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(value);
}

engine::WaitHandle ChatComics::SpeakLeft(std::string_view, std::string_view text, float wait) { return SpeakEmpty(text, wait); }

engine::WaitHandle ChatComics::SpeakLeftLocalized(std::string_view, std::string_view key, float wait) {
    return SpeakEmptyLocalized(key, wait);
}

engine::WaitHandle ChatComics::SpeakRight(std::string_view, std::string_view text, float wait) { return SpeakEmpty(text, wait); }

engine::WaitHandle ChatComics::SpeakRightLocalized(std::string_view, std::string_view key, float wait) {
    return SpeakEmptyLocalized(key, wait);
}

engine::WaitHandle ChatComics::SpeakEmpty(std::string_view text, float wait) { return Speak(text, 0, 1, wait); }

engine::WaitHandle ChatComics::SpeakEmptyLocalized(std::string_view key, float wait) {
    const std::string base(key);
    std::int32_t wrap = 0;
    if (!VoTech::Localization::TryGetInt(base + ".Wrap", wrap)) wrap = 0;
    float scale = 1;
    if (!VoTech::Localization::TryGetFloat(base + ".Size", scale)) scale = 1;
    return Speak(VoTech::Localization::GetMessage(key), wrap, scale, wait);
}

engine::WaitHandle ChatComics::Speak(std::string_view text, std::int32_t wrap, float scale, float wait) {
    ChatMessageBase* current = currentMessage_.get();
    if (current && current->CanReuse({}, false)) {
        current->Reuse(text, wrap, scale);
        return StartRoutine(ShowLine(engine::Ref(current), wait), "ShowLine");
    }
    if (current) {
        const engine::Vec3 p = current->transform().position();
        current->transform().SetPosition({p.x, p.y, p.z + 1});
    }
    const engine::Vec3 at = transform().position();
    engine::Object* made = engine::Engine::current().Instantiate(chatMessagePrototype, {at.x, at.y, at.z - 1}, object());
    auto* message = made ? made->GetComponent<ChatMessageEmpty>() : nullptr;
    if (!message) {
        engine::Log::Error("comics box: the message template makes no ChatMessageEmpty; the line is skipped");
        if (made) engine::Destroy(made);
        return {};
    }
    if (VoTech::VoOpacityController* own = message->opacityController.get()) own->opacityController = opacityController;
    message->Configure(text, wrap, scale);
    return StartRoutine(ShowLine(engine::Ref<ChatMessageBase>(message), wait), "ShowLine");
}

engine::Routine ChatComics::ShowLine(engine::Ref<ChatMessageBase> message, float wait) {
    co_yield engine::NextFrame{};
    while (StillLoading()) co_yield engine::NextFrame{};
    if (!isOpened_) {
        isOpened_ = true;
        for (float t = 0; t < FadeInTime; t += FrameTime()) {
            SetBoxOpacity(std::clamp(4 * t, 0.0f, 1.0f));
            co_yield engine::NextFrame{};
        }
        SetBoxOpacity(1);
    }
    if (message.get() != currentMessage_.get()) {
        engine::Ref<ChatMessageBase> old = currentMessage_;
        for (float t = 0; t < CrossFadeTime; t += FrameTime()) {
            const float a = std::clamp(t / CrossFadeTime, 0.0f, 1.0f);
            if (message && message->opacityController) message->opacityController->SetOpacity(a);
            if (old && old->opacityController) old->opacityController->SetOpacity(1 - a);
            co_yield engine::NextFrame{};
        }
        if (message && message->opacityController) message->opacityController->SetOpacity(1);
        if (ChatMessageBase* gone = old.get()) {
            if (gone->opacityController) gone->opacityController->SetOpacity(0);
            engine::Destroy(gone->object());
        }
    }
    if (!message) co_return;
    currentMessage_ = message;
    co_yield message->TypeText(layer_.get(), typeSpeed);
    if (!message) co_return;
    message->isLock = false;
    message->ShowFastForward();
    for (;;) {
        if (ChatMessageBase::Tapped(layer_.get())) {
            co_yield engine::NextFrame{};
            co_return;
        }
        if (wait > 0) {
            wait -= FrameTime();
            if (wait <= 0) co_return;
        }
        co_yield engine::NextFrame{};
    }
}

engine::WaitHandle ChatComics::Close() {
    if (closing_) return {};
    closing_ = true;
    if (!isOpened_) {
        engine::Destroy(object());
        return {};
    }
    return StartRoutine(FadeOut(), "Close");
}

engine::Routine ChatComics::FadeOut() {
    for (float t = 0; t < FadeOutTime; t += FrameTime()) {
        SetBoxOpacity(1 - std::clamp(t / FadeOutTime, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    SetBoxOpacity(0);
    engine::Destroy(object());
}

}  // namespace Kestrava
