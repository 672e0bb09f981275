/*
 * Builds full-screen pages, opens the dialogue box and cross-fades from page to page. SwitchFrame
 * starts PageSwitch, which makes a transparent page, waits until textures have loaded, moves the
 * current page back and raises the new one's opacity, then destroys the old page. currentFrame_
 * goes on naming the old page until the switch ends. Pages are held by Ref and looked up again
 * after a wait, because they can be destroyed while the routine is suspended.
 */
#include "shell/comics/comics_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "render/core/graphics_core.h"
#include "render/quads/background_area.h"
#include "render/textures/texture_manager.h"
#include "shell/chat/chat_base.h"

namespace Kestrava {

namespace {

// The time a page fade advances by in this frame: the frame time; when frames take no time (the game is
// paused, or the clock stands), the real frame time, else a step that ends the fade in MaxPageFadeFrames.
float FadeStep() {
    const engine::Time& time = engine::Engine::current().time();
    if (time.deltaTime > 0) return time.deltaTime;
    if (time.unscaledDeltaTime > 0) return time.unscaledDeltaTime;
    // Reached only when both clocks stand still; 1 / 120 a frame keeps the fade loop from waiting
    // forever.
    return ComicsScreen::PageFadeTime / ComicsScreen::MaxPageFadeFrames;
}

}  // namespace

void ComicsScreen::OnDestroy() { OnScreenDestroyed(); }

void ComicsScreen::OnScreenDestroyed() {
    // Nothing to mark while the game shuts down.
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

// Returns the visible part in 0..1 page coordinates, centred on the cropped axis. A 4:3 screen
// gives r of about 0.75, so x starts near 0.125 with width 0.75 and full height; an aspect of 2
// gives r of about 1.126, so y starts near 0.056 with height 0.888.
engine::Rect ComicsScreen::PageArea(float aspect) {
    const float r = aspect / PageAspect;
    if (r > 1) return {0, (1 - 1 / r) * 0.5f, 1, 1 / r};
    return {(1 - r) * 0.5f, 0, r, 1};
}

VoTech::VoBackgroundArea* ComicsScreen::CreateFrame(float z) {
    engine::Object* image = engine::Object::Create("Image", object());
    image->transform().SetPosition({0, 0, z});
    auto* area = image->AddComponent<VoTech::VoBackgroundArea>();
    const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    const engine::Camera* camera = core ? core->view() : nullptr;
    const float size = camera ? camera->orthographicSize() : static_cast<float>(engine::Screen::height()) * 0.5f;
    const float aspect = camera ? camera->aspect()
                                : static_cast<float>(engine::Screen::width()) /
                                      static_cast<float>(std::max(1, engine::Screen::height()));
    area->uvArea = PageArea(aspect);
    area->size = {2 * size * aspect, 2 * size};
    area->RequireUnload();
    return area;
}

VoTech::VoBackgroundArea* ComicsScreen::CreateFrame(std::string_view textureBundle, float z) {
    VoTech::VoBackgroundArea* area = CreateFrame(z);
    area->textureBundle = std::string(textureBundle);
    return area;
}

ChatBase* ComicsScreen::OpenChat() { return OpenChat(chatPrototype); }

ChatBase* ComicsScreen::OpenChat(const engine::Template& prototype) {
    engine::Object* made = engine::Engine::current().Instantiate(prototype, {0, 0, ChatZ});
    auto* chat = made ? made->GetComponent<ChatBase>() : nullptr;
    if (!chat) {
        engine::Log::Error("comics: the dialogue box template makes no dialogue box");
        // An instance without a ChatBase is removed, so a wrong template leaves nothing behind in
        // the scene.
        if (made) engine::Destroy(made);
    }
    return chat;
}

engine::WaitHandle ComicsScreen::SwitchFrame(std::string_view textureBundle) {
    // The view is copied into a string that the routine owns, since the caller's text may be gone
    // before the routine reads it again.
    return StartRoutine(PageSwitch(std::string(textureBundle)), "SwitchFrame");
}

engine::Routine ComicsScreen::PageSwitch(std::string textureBundle) {
    engine::Ref<VoTech::VoBackgroundArea> page(CreateFrame(textureBundle, NewPageZ));
    // Keeps the page unseen while its texture is loading.
    page->SetOpacity(0);
    co_yield engine::NextFrame{};
    while (VoTech::VoTextureManager::current()->isLoading()) co_yield engine::NextFrame{};
    // Read only after the loading wait, so it is the page current at that moment. With none there
    // is nothing to fade over, and the new page shows at once.
    VoTech::VoBackgroundArea* old = currentFrame_.get();
    if (!old) {
        if (page) page->SetOpacity(1);
        currentFrame_ = page;
        co_return;
    }
    const engine::Vec3 p = old->transform().position();
    // Puts the old page behind the new one: a page standing at depth 100 goes to 110.
    old->transform().SetPosition({p.x, p.y, p.z + PageStepBack});
    // The test is for exactly 1, so the end of the fade relies on SetOpacity holding at 1 when a
    // step overshoots. A page destroyed meanwhile also ends the loop.
    while (page && page->opacity() != 1) {
        co_yield engine::NextFrame{};
        if (page) page->SetOpacity(page->opacity() + FadeStep());
    }
    // Asked from the Ref again, because the raw pointer `old` may have become stale during the
    // fade.
    if (VoTech::VoBackgroundArea* gone = currentFrame_.get()) engine::Destroy(gone->object());
    currentFrame_ = page;
}

}  // namespace Kestrava
