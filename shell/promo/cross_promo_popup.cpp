/*
 * Builds and runs the promotion window: a sliding row of big banners with position dots, and a
 * centred row of randomly picked small ones. Configuration waits for the manager's manifest and
 * creates the displays; OnOpen then launches them, wires the slider and starts the tap polling.
 * During a drag the slider callbacks move the container, and FinishSlide brings it to rest and
 * makes the target banner current. currentBannerIndex_ ties the parts together: it selects the lit
 * dot, the start of a slide and the big banner whose taps count.
 */
#include "shell/promo/cross_promo_popup.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "shell/analytics.h"
#include "shell/promo/promo_rules.h"

namespace Kestrava {
namespace {

CrossPromoManager* Manager() { return CrossPromoManager::configured(); }

// An unassigned container counts as the origin, so layout goes on without it.
engine::Vec3 PositionOf(const engine::Ref<engine::Object>& object) {
    return object ? object->transform().position() : engine::Vec3{0, 0, 0};
}

// Draws for the small banners come from the promotion's own stream, so the game's draws never move.
std::size_t Draw(std::size_t n) {
    // The stream is static, so later windows in the same run continue the sequence instead of
    // repeating it. Zero choices give 0, which avoids a remainder by zero; a draw of 10 among 4
    // gives index 2.
    static engine::RandomStream stream("promotion banners");
    return n == 0 ? 0 : static_cast<std::size_t>(stream.NextU32() % n);
}

}  // namespace

void CrossPromoPopup::Fields(engine::FieldSet& f) {
    // The base window registers its own fields first; leaving this out would drop them from the
    // set.
    Popup::Fields(f);
    f("closeButton", closeButton)("bigBannerPrototype", bigBannerPrototype)("bigBannerSize", bigBannerSize)(
        "bigBannerSpacing", bigBannerSpacing)("bigBannerContainer", bigBannerContainer)(
        "bigBannerSlider", bigBannerSlider)("bigBannerSwitchOffset", bigBannerSwitchOffset)(
        "bigBannerDotPrototype", bigBannerDotPrototype)("bigBannerDotSpacing", bigBannerDotSpacing)(
        "bigBannerDotContainer", bigBannerDotContainer)("bigBannerDotCurrentSprite", bigBannerDotCurrentSprite)(
        "smallBannerMaxCount", smallBannerMaxCount)("smallBannerPrototype", smallBannerPrototype)(
        "smallBannerSize", smallBannerSize)("smallBannerSpacing", smallBannerSpacing)("smallBannerContainer",
                                                                                      smallBannerContainer);
}

void CrossPromoPopup::OnConfigure() {
    // Set here as well as inside the routine, so the window counts as loading whether or not the
    // routine's first step has run.
    isLoading_ = true;
    StartRoutine(Configuration(), "Configuration");
}

engine::Routine CrossPromoPopup::Configuration() {
    // The wait asks for the manager anew in each round, so it also ends if there is none. A failed
    // load ends it too, and the window is then built from whatever banners the manager holds.
    isLoading_ = true;
    while (Manager() && Manager()->isLoading()) co_yield engine::NextFrame{};
    MakeBigBanners();
    MakeSmallBanners();
    isLoading_ = false;
}

CrossPromoBannerDisplay* CrossPromoPopup::MakeDisplay(const engine::Template& prototype, engine::Vec3 position,
                                                      const CrossPromoBannerPtr& banner, engine::Vec2 size) {
    engine::Object* made = engine::Engine::current().Instantiate(prototype, position);
    if (!made) return nullptr;
    auto* display = made->GetComponent<CrossPromoBannerDisplay>();
    // A prototype without the display component is of no use here, so the fresh copy is destroyed
    // instead of being left in the scene. Callers take null as a banner to skip.
    if (!display) {
        engine::Destroy(made);
        return nullptr;
    }
    display->Configure(opacityController.get(), banner, size);
    return display;
}

void CrossPromoPopup::MakeBigBanners() {
    CrossPromoManager* manager = Manager();
    // No manager means no promotion, and the window stays without big banners.
    if (!manager) return;
    const auto& banners = manager->banners();
    const engine::Vec3 p = PositionOf(bigBannerContainer);
    const engine::Vec3 d = PositionOf(bigBannerDotContainer);
    const auto n = static_cast<float>(banners.size());
    for (std::size_t i = 0; i < banners.size(); ++i) {
        const auto fi = static_cast<float>(i);
        // Banners stand in a row to the right of the container, one spacing apart: with a spacing
        // of 400 they are at 0, 400 and 800 from it. FinishSlide relies on this layout when it
        // moves the container left by the same spacing per index.
        CrossPromoBannerDisplay* display =
            MakeDisplay(bigBannerPrototype, {p.x + fi * bigBannerSpacing, p.y, p.z}, banners[i], bigBannerSize);
        if (!display) continue;
        display->object()->SetParent(bigBannerContainer.get());
        // Only the first big banner may report a show; Log clears the mark once it has done so.
        display->logStats = i == 0;
        display->object()->SetActive(true);
        // Centres the dots on their container. Three dots with a spacing of 20 stand at -20, 0 and
        // 20 from it, two at -10 and 10.
        const float x = d.x - bigBannerDotSpacing * (n - 1) / 2 + fi * bigBannerDotSpacing;
        if (engine::Object* dotObject = engine::Engine::current().Instantiate(bigBannerDotPrototype, {x, d.y, d.z})) {
            dotObject->SetParent(bigBannerDotContainer.get());
            auto* dotSprite = dotObject->GetComponent<VoTech::VoSprite>();
            // The dot is not a display, so it is tied to the window's opacity separately.
            if (dotSprite) dotSprite->opacityController = opacityController;
            dotObject->SetActive(true);
            display->dot = dotSprite;
        }
        bigBanners_.emplace_back(display);
    }
}

void CrossPromoPopup::MakeSmallBanners() {
    CrossPromoManager* manager = Manager();
    if (!manager) return;
    const auto& banners = manager->smallBanners();
    // The picks are indices into the manager's list. A negative maximum is raised to 0 before the
    // cast, which would otherwise turn it into a huge unsigned count.
    const std::vector<std::size_t> picked =
        PickSmallBanners(banners.size(), static_cast<std::size_t>(std::max(smallBannerMaxCount, 0)), Draw);
    const engine::Vec3 s = PositionOf(smallBannerContainer);
    const auto c = static_cast<float>(picked.size());
    for (std::size_t j = 0; j < picked.size(); ++j) {
        // Centred by the number picked, not the number available: two picks with a spacing of 100
        // stand at -50 and 50 from the container.
        const float x = s.x - smallBannerSpacing * (c - 1) / 2 + static_cast<float>(j) * smallBannerSpacing;
        if (CrossPromoBannerDisplay* display =
                MakeDisplay(smallBannerPrototype, {x, s.y, s.z}, banners[picked[j]], smallBannerSize))
            smallBanners_.emplace_back(display);
    }
    // MakeDisplay's null results were left out above, so the entries can be used without a test.
    // These displays are not made current, so their Log reports nothing.
    for (const auto& display : smallBanners_) {
        display->object()->SetParent(smallBannerContainer.get());
        display->object()->SetActive(true);
    }
}

void CrossPromoPopup::OnOpen() {
    // The button and slider callbacks capture this reference and test it when called, so one that
    // fires after the window is gone has no effect.
    const engine::Ref<CrossPromoPopup> self(this);
    if (VoTech::VoButtonBase* close = closeButton.get())
        close->TapHandler = [self](VoTech::VoButtonBase* b) {
            if (CrossPromoPopup* popup = self.get()) popup->Close(b);
        };
    CrossPromoManager* manager = Manager();
    // Marks the manifest's version as seen, so these banners stop counting as new from now on.
    if (manager) manager->Show();
    // SetCurrent indexes the list without a test for the new index, so an empty list must not
    // reach it.
    if (!bigBanners_.empty()) SetCurrent(0);
    for (const auto& display : bigBanners_)
        if (display) display->Launch();
    // The resting place of banner 0, read before the slider is enabled. Slide targets are measured
    // from it, so errors do not add up from one slide to the next.
    zeroPosition_ = PositionOf(bigBannerContainer);
    if (VoTech::PanelSlider* slider = bigBannerSlider.get()) {
        slider->onStart = [self](VoTech::PanelSlider* s) { return self && self->OnSliderStart(s); };
        slider->onStop = [self](VoTech::PanelSlider* s, float offset) {
            if (CrossPromoPopup* popup = self.get()) popup->OnSliderStop(s, offset);
        };
        slider->onOffset = [self](VoTech::PanelSlider* s, float offset) {
            if (CrossPromoPopup* popup = self.get()) popup->OnSliderOffset(s, offset);
        };
        // Enabled after the callbacks are in place, so a drag cannot begin without them.
        slider->SetEnabled(true);
    }
    for (const auto& display : smallBanners_)
        if (display) display->Launch();
    // The window's opening is reported even when there is nothing in it, with version 0 and an
    // empty id standing in.
    if (StatisticsManager* statistics = StatisticsManager::current())
        statistics->LogBannerOpen(manager ? manager->version() : 0, bigBanners_.empty() || !bigBanners_[0]
                                                                        ? std::string_view{}
                                                                        : bigBanners_[0]->banner()->id());
    // The handle is kept because Taps loops forever and ends through StopRoutine in OnClose.
    taps_ = StartRoutine(Taps(), "Taps");
}

void CrossPromoPopup::OnClose() {
    if (VoTech::VoButtonBase* close = closeButton.get()) close->TapHandler = nullptr;
    if (VoTech::PanelSlider* slider = bigBannerSlider.get()) slider->SetEnabled(false);
    StopRoutine(taps_);
}

void CrossPromoPopup::SetCurrent(int index) {
    // The range test covers the state before a first banner was chosen, when there is no old one
    // to reset.
    if (currentBannerIndex_ >= 0 && currentBannerIndex_ < static_cast<int>(bigBanners_.size()))
        if (CrossPromoBannerDisplay* old = bigBanners_[static_cast<std::size_t>(currentBannerIndex_)].get()) {
            if (VoTech::VoSprite* dot = old->dot.get()) dot->TryPlay(dot->startSprite);
            // The old banner is cleared before the new one is set. When a slide snaps back to the
            // same banner, the reverse order would leave it marked as not current.
            old->current = false;
        }
    currentBannerIndex_ = index;
    // The index must lie within bigBanners_; OnOpen and FinishSlide check that before calling.
    if (CrossPromoBannerDisplay* now = bigBanners_[static_cast<std::size_t>(index)].get()) {
        if (VoTech::VoSprite* dot = now->dot.get()) dot->TryPlay(bigBannerDotCurrentSprite);
        now->current = true;
        // Reports the banner if its picture is already visible; otherwise ShowPicture calls Log
        // again when it is done.
        now->Log();
    }
}

bool CrossPromoPopup::OnSliderStart(VoTech::PanelSlider* /*slider*/) {
    // Without a current banner there is nothing to slide from, so the drag is answered with false
    // and no origin is stored.
    if (currentBannerIndex_ < 0) return false;
    sliderOrigin_ = PositionOf(bigBannerContainer);
    return true;
}

void CrossPromoPopup::OnSliderOffset(VoTech::PanelSlider* /*slider*/, float offset) {
    if (engine::Object* container = bigBannerContainer.get())
        container->transform().SetPosition(sliderOrigin_ + engine::Vec3{offset, 0, 0});
}

void CrossPromoPopup::OnSliderStop(VoTech::PanelSlider* /*slider*/, float offset) {
    // The target comes from the present index, the number of banners, the drag's offset and the
    // switch threshold; it may be the present banner again, which makes the slide a return.
    const int target =
        CarouselTarget(currentBannerIndex_, static_cast<int>(bigBanners_.size()), offset, bigBannerSwitchOffset);
    StartRoutine(FinishSlide(target), "FinishSlide");
}

engine::Routine CrossPromoPopup::FinishSlide(int target) {
    sliding_ = true;
    // The slider is off while the routine moves the container, so a new drag cannot fight over its
    // position.
    if (VoTech::PanelSlider* slider = bigBannerSlider.get()) slider->SetEnabled(false);
    // The container moves left to bring a banner to the resting place: with a spacing of 400,
    // banner 2 needs it 800 left of zeroPosition_.
    const engine::Vec3 to{zeroPosition_.x - bigBannerSpacing * static_cast<float>(target), zeroPosition_.y,
                          zeroPosition_.z};
    const engine::Vec3 from = PositionOf(bigBannerContainer);
    // Duration follows distance, so a short return takes less time than a full switch. At zero
    // distance the loop is skipped and CarouselSlideShare is not called with a zero duration.
    const float duration = std::fabs(from.x - to.x) / kCarouselSpeed;
    for (float elapsed = 0; elapsed < duration; elapsed += engine::Engine::current().time().deltaTime) {
        const float e = CarouselSlideShare(elapsed, duration);
        if (engine::Object* container = bigBannerContainer.get())
            container->transform().SetPosition(from + (to - from) * e);
        co_yield engine::NextFrame{};
    }
    // The loop stops once the time is used up, without drawing the final share, so the exact end
    // position is set here.
    if (engine::Object* container = bigBannerContainer.get()) container->transform().SetPosition(to);
    // The dot and the current mark change after the movement, not at its start. The range test
    // keeps a target outside the list, as with no banners, away from SetCurrent.
    if (target >= 0 && target < static_cast<int>(bigBanners_.size())) SetCurrent(target);
    if (VoTech::PanelSlider* slider = bigBannerSlider.get()) slider->SetEnabled(true);
    sliding_ = false;
}

engine::Routine CrossPromoPopup::Taps() {
    for (;;) {
        // The tap is reported before the links are tried, so it counts even when none of them
        // opens.
        auto open = [](const CrossPromoBannerDisplay& display) {
            if (StatisticsManager* statistics = StatisticsManager::current())
                statistics->LogBanner(display.banner()->id());
            display.banner()->Open();
        };
        // Big banners other than the current one are not asked, so a tap on a neighbour at the
        // edge of the row opens nothing.
        if (currentBannerIndex_ >= 0 && currentBannerIndex_ < static_cast<int>(bigBanners_.size()))
            if (const CrossPromoBannerDisplay* big = bigBanners_[static_cast<std::size_t>(currentBannerIndex_)].get();
                big && big->isTapped())
                open(*big);
        for (const auto& small : smallBanners_)
            if (small && small->isTapped()) open(*small);
        // isTapped holds for a single frame, so this loop must look once per frame: a longer wait
        // would miss taps, and a second look in the same frame would open the link twice.
        co_yield engine::NextFrame{};
    }
}

}  // namespace Kestrava
