/*
 * Takes one banner from its loading indicator to a tappable picture, and turns button taps into a
 * state that the owner polls. The owner calls Configure first and Launch later; ShowPicture then
 * waits for the shared picture, fades it in and enables the button. Showing is reported through
 * Log, which is reached both from here and from the owner when the banner becomes current.
 */
#include "shell/promo/cross_promo_banner_display.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "shell/analytics.h"

namespace Kestrava {

void CrossPromoBannerDisplay::Fields(engine::FieldSet& f) {
    f("picture", picture)("loader", loader)("button", button)("opacityController", opacityController)("dot", dot)(
        "logStats", logStats);
}

void CrossPromoBannerDisplay::Awake() {
    const engine::Ref<CrossPromoBannerDisplay> self(this);
    // The tap is stored as a frame number rather than a flag, so it lapses by itself when the next
    // frame begins and nobody has to clear it.
    if (VoTech::VoButtonBase* b = button.get())
        b->TapHandler = [self](VoTech::VoButtonBase*) {
            if (CrossPromoBannerDisplay* display = self.get())
                display->tappedFrame_ = engine::Engine::current().time().frameCount;
        };
}

void CrossPromoBannerDisplay::Configure(VoTech::VoOpacityController* windowOpacity, CrossPromoBannerPtr banner,
                                        engine::Vec2 size) {
    // Chaining the controllers makes the banner follow the window's own fade.
    if (VoTech::VoOpacityController* own = opacityController.get()) own->opacityController = windowOpacity;
    banner_ = std::move(banner);
    if (VoTech::VoBackground* p = picture.get()) p->SetBackgroundSize(size);
    // The area is centred on the button: a size of 200 by 100 gives -100, -50, 200, 100.
    if (VoTech::VoButtonBase* b = button.get()) b->TouchArea = {-size.x / 2, -size.y / 2, size.x, size.y};
}

void CrossPromoBannerDisplay::Launch() {
    // ShowPicture uses banner_ without a test, so a missing banner has to be stopped here.
    if (banner_) StartRoutine(ShowPicture(), "ShowPicture");
}

bool CrossPromoBannerDisplay::isTapped() const {
    return tappedFrame_ >= 0 && tappedFrame_ == engine::Engine::current().time().frameCount;
}

void CrossPromoBannerDisplay::Log() {
    const VoTech::VoBackground* p = picture.get();
    // The picture may appear before or after the banner becomes current. Log is called on both
    // occasions, and the first call that finds both conditions met reports; clearing logStats
    // blocks repeats.
    if (!current || !logStats || !p || !p->enabled()) return;
    logStats = false;
    const CrossPromoManager* manager = CrossPromoManager::configured();
    if (StatisticsManager* statistics = StatisticsManager::current())
        statistics->LogBannerShow(manager ? manager->version() : 0, banner_->id());
}

void CrossPromoBannerDisplay::Reveal(float opacity) {
    if (VoTech::VoBackground* p = picture.get()) {
        // The material is put on before the first enabling, so the picture is not drawn with the
        // authored one. Later calls change only the opacity.
        if (!p->enabled()) {
            p->SetAuthoredMaterial(picture_->material());
            p->SetEnabled(true);
        }
        p->SetOpacity(opacity);
    }
}

engine::Routine CrossPromoBannerDisplay::ShowPicture() {
    const bool fresh = !banner_->hasPicture();
    if (fresh) co_yield engine::NextFrame{};
    picture_ = banner_->AcquirePicture();
    if (!picture_) co_return;  // no picture: the indicator stays and the button stays off
    // A picture that is already finished skips this block and appears at full opacity without a
    // fade.
    if (!picture_->Poll()) {
        while (!picture_->Poll()) co_yield engine::NextFrame{};
        if (picture_->state() != PromoPicture::State::Ready) co_return;
        Reveal(0);
        // The factor 2 is one over FadeSeconds, so the two must change together. With 0.25 seconds
        // left, indicator and picture both stand at 0.5.
        for (float left = FadeSeconds; left > 0; left -= engine::Engine::current().time().deltaTime) {
            if (VoTech::VoSprite* l = loader.get()) l->SetOpacity(2 * left);
            Reveal(1 - 2 * left);
            co_yield engine::NextFrame{};
        }
    }
    // Catches a picture that had already failed before this display asked for it; the button stays
    // untouched.
    if (picture_->state() != PromoPicture::State::Ready) co_return;
    Reveal(1);
    pictureShown_ = true;
    if (VoTech::VoButtonBase* b = button.get()) b->IsEnabled = true;
    Log();
    if (VoTech::VoSprite* l = loader.get()) engine::Destroy(l->object());
}

}  // namespace Kestrava
