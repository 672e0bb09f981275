/*
 * Carries a dialogue line from request to dismissal, whatever the box looks like. A derived box
 * gets a message from Reusable or MakeMessage, fills it and passes it to ShowLine, whose routine
 * waits for loading, opens the box, cross-fades, types and then waits for the reader.
 * currentMessage_ changes only inside that routine, after the fade, so a caller must let one line
 * finish before asking for the next. isOpened_ and closing_ decide how Close behaves and whether
 * new lines are taken.
 */
#include "shell/chat/chat_box.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/buttons/touch_layer_area.h"
#include "render/core/graphics_core.h"
#include "render/opacity/opacity_controller.h"
#include "render/textures/texture_manager.h"
#include "shell/chat/chat_message.h"

namespace Kestrava {

namespace {

using engine::FrameTime;

// Both managers must exist by the time a line is shown.
bool StillLoading() {
    return VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading();
}

void SetOpacity(ChatMessageBase* message, float value) {
    if (message && message->opacityController) message->opacityController->SetOpacity(value);
}

}  // namespace

void ChatBox::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("startOffset", startOffset)("typeSpeed", typeSpeed);
}

// With startOffset 3, an original camera size of 10 and a present size of 12, the shift is 3 - (12
// - 10) = 1: the box goes down with the screen's lower edge. Without a graphics core the sizes
// count as equal, and without a camera startOffset is used as it is.
float ChatBox::ComputeShift() const {
    float shift = startOffset;
    if (const engine::Camera* camera = VoTech::VoGraphicsCore::FindCameraFor(object())) {
        const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
        const float original = core ? core->originalCameraSize() : camera->orthographicSize();
        shift -= camera->orthographicSize() - original;
    }
    return shift;
}

void ChatBox::DoAwake() {
    // Without an area the layer stays null and no tap is ever seen, so a line then ends only
    // through a positive wait.
    if (VoTech::TouchLayerArea* area = object()->GetComponent<VoTech::TouchLayerArea>())
        layer_ = engine::Ref(area->Layer());
    // Only worked out here; Start applies it.
    shiftY_ = ComputeShift();
    SetBoxOpacity(0);
    AwakeBox();
}

void ChatBox::Start() { MoveBy(shiftY_); }

void ChatBox::MoveBy(float dy) {
    const engine::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y + dy, p.z});
}

void ChatBox::SetBoxOpacity(float value) {
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(value);
}

ChatMessageBase* ChatBox::Reusable(std::string_view portrait, bool left) const {
    ChatMessageBase* current = currentMessage_.get();
    return current && current->CanReuse(portrait, left) ? current : nullptr;
}

ChatMessageBase* ChatBox::MakeMessage(const engine::Template& prototype, ChatMessageBase* (*find)(engine::Object*)) {
    // The old message steps back so that the new one lies in front of it during the cross-fade.
    if (ChatMessageBase* current = currentMessage_.get()) {
        const engine::Vec3 p = current->transform().position();
        current->transform().SetPosition({p.x, p.y, p.z + 1});
    }
    const engine::Vec3 at = transform().position();
    engine::Object* made = prototype.empty()
                               ? nullptr
                               : engine::Engine::current().Instantiate(prototype, {at.x, at.y, at.z - 1}, object());
    ChatMessageBase* message = made ? find(made) : nullptr;
    if (!message) {
        engine::Log::Error("dialogue box: the message template makes no message of its kind; the line is skipped");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    if (VoTech::VoOpacityController* own = message->opacityController.get()) own->opacityController = opacityController;
    return message;
}

// A null handle means that no routine was started, either for lack of a message or because the box
// is closing.
engine::WaitHandle ChatBox::ShowLine(ChatMessageBase* message, float wait) {
    if (!message || closing_) return {};
    return StartRoutine(LineRoutine(engine::Ref(message), wait), "ShowLine");
}

engine::Routine ChatBox::LineRoutine(engine::Ref<ChatMessageBase> message, float wait) {
    // While locked, the message ignores changes of input mode; the hint is brought up to date
    // after the typing.
    if (locksHintWhileTyping()) message->isLock = true;
    co_yield engine::NextFrame{};
    while (StillLoading()) co_yield engine::NextFrame{};
    if (!isOpened_) {
        // Set before the opening plays, so that a Close during it runs the closing routine instead
        // of destroying the box at once.
        isOpened_ = true;
        co_yield OpenBox();
    }
    // Differs for a new message only. On the first line old is null, and the message simply fades
    // in.
    if (message.get() != currentMessage_.get()) {
        engine::Ref<ChatMessageBase> old = currentMessage_;
        for (float t = 0; t < CrossFadeTime; t += FrameTime()) {
            const float a = std::clamp(t / CrossFadeTime, 0.0f, 1.0f);
            SetOpacity(message.get(), a);
            SetOpacity(old.get(), 1 - a);
            co_yield engine::NextFrame{};
        }
        SetOpacity(message.get(), 1);
        if (ChatMessageBase* gone = old.get()) {
            SetOpacity(gone, 0);
            engine::Destroy(gone->object());
        }
    }
    // The message is held by reference and tested again after each long wait, since it may have
    // been destroyed meanwhile.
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
        // The wait runs down from the end of the typing: 0.05 s at 0.02 s a frame ends on the
        // third pass. A wait of 0 or less never ends the line.
        if (wait > 0) {
            wait -= FrameTime();
            if (wait <= 0) co_return;
        }
        co_yield engine::NextFrame{};
    }
}

engine::WaitHandle ChatBox::Close() {
    if (closing_) return {};
    closing_ = true;
    // A line still waiting for loading has not opened the box, so this case covers it too.
    if (!isOpened_) {
        engine::Destroy(object());
        return {};
    }
    return StartRoutine(CloseRoutine(), "Close");
}

engine::Routine ChatBox::CloseRoutine() {
    co_yield CloseBox();
    SetBoxOpacity(0);
    engine::Destroy(object());
}

}  // namespace Kestrava
