// Floating texts and indicators over a tile.
#include "model/animation/tile_animations.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/animation/animation_placement.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

// Puts a floating text or an indicator over the target tile and keeps a reference to it. A
// floating text is copied from its prototype, while an indicator is used in place when it is live
// and copied otherwise. For indicators, Prepare checks the references and picks the live one
// through Live, then Stack records it and hands it to the tile. The kept reference is the whole
// finish test: it is cleared when a play begins, so a play that gives up early reads finished at
// once.
engine::Object* SwitchedOnCopy(const engine::Object& original) {
    engine::Object* copy = engine::Engine::current().Instantiate(original, original.transform().position());
    if (copy && !copy->activeSelf()) copy->SetActive(true);
    return copy;
}

void NoTile(const engine::Component& animation, const char* what) {
    engine::Log::Warning(animation.object()->name() + ": " + what + " without a target tile; nothing is shown");
}

}  // namespace

void FlyOutAnimation::Play() {
    flyOut_ = nullptr;
    const engine::Object* prototype = flyOutPrototype.get();
    if (!prototype) {
        engine::Log::Error(object()->name() + ": a floating text without its prototype");
        return;
    }
    FieldTile* tile = target.get();
    if (!tile) {
        NoTile(*this, "a floating text");
        return;
    }
    engine::Object* copy = SwitchedOnCopy(*prototype);
    if (!copy) return;
    IFieldFlyOut* text = copy->GetComponent<IFieldFlyOut>();
    if (!text) {
        engine::Log::Error(object()->name() + ": the floating text prototype " + prototype->name() +
                           " carries no floating text");
        // The copy is already in the scene and no tile has received it, so without this it would
        // stay behind.
        engine::Destroy(copy);
        return;
    }
    flyOut_ = copy;
    tile->AddFlyOut(text);
}

FieldTileIndicator* IndicatorAnimationBase::Live(FieldTileIndicator* authored) {
    // The test covers the parents too: an indicator that is switched on under a switched-off
    // parent is copied.
    if (authored->object()->activeInHierarchy()) return authored;
    engine::Object* copy = SwitchedOnCopy(*authored->object());
    if (!copy) return nullptr;
    // The copy's indicator is the one at the authored one's place among the indicators of its object.
    const auto kinds = authored->object()->GetComponents<FieldTileIndicator>();
    const auto copied = copy->GetComponents<FieldTileIndicator>();
    // Matching by position keeps the right one when an object carries several: with indicators A
    // and B and B authored, kinds[1] matches and copied[1] is returned. Without a match the copy
    // is destroyed, and the play finishes at once.
    for (std::size_t i = 0; i < kinds.size() && i < copied.size(); ++i)
        if (kinds[i] == authored) return copied[i];
    engine::Destroy(copy);
    return nullptr;
}

template <class T>
T* IndicatorAnimationBase::Prepare(T* authored) {
    effective_ = nullptr;
    if (!authored) {
        engine::Log::Error(object()->name() + ": an indicator animation without its indicator");
        return nullptr;
    }
    // Checked before Live, so no copy is made that no tile would receive.
    if (!target) {
        NoTile(*this, "an indicator");
        return nullptr;
    }
    return static_cast<T*>(Live(authored));
}

void IndicatorAnimationBase::Stack(FieldTileIndicator* indicator) {
    FieldTile* tile = target.get();
    if (!indicator || !tile) return;
    effective_ = indicator;
    tile->AddIndicator(indicator, AnimationPlacement::VisualHeightOn(tile));
}

void FieldTileIndicatorAnimation::Play() { Stack(Prepare(indicator.get())); }

void EffectFieldTileIndicatorAnimation::Fields(engine::FieldSet& f) {
    f("effectIndicator", effectIndicator)("down", down)("type", type);
}

void EffectFieldTileIndicatorAnimation::Play() {
    EffectFieldTileIndicator* live = Prepare(effectIndicator.get());
    if (!live) return;
    // Configured before stacking, so the tile receives it with its arrow and icon set. The flag is
    // passed inverted: the default down = false hands over true. An indicator used in place is
    // itself changed by this.
    live->Configure(!down, type);
    Stack(live);
}

}  // namespace Kestrava
