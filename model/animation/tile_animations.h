// The kinds that put something over a tile and wait until it has gone: FlyOutAnimation hands a copy of a
// floating text (or picture) to the target tile, which lets it rise once the one before it has risen far
// enough; FieldTileIndicatorAnimation stacks an indicator over the tile, lifted by the height of the creature
// standing there; EffectFieldTileIndicatorAnimation does the same with an arrow and an attribute icon. They
// raise no event and are finished once the object they placed is gone. Without a target tile they log a
// warning and finish at once.
#pragma once

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/animation/animation_base.h"
#include "model/board/field_tile_indicator.h"

namespace Kestrava {

class FlyOutAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override { f("flyOutPrototype", flyOutPrototype); }

    bool isFinished() override { return !flyOut_; }
    void Play() override;

    // The live copy handed to the tile (null before Play and once it has gone), so that a caller can fill
    // in the text it shows.
    engine::Object* flyOut() const { return flyOut_.get(); }

    engine::Ref<engine::Object> flyOutPrototype;

private:
    engine::Ref<engine::Object> flyOut_;
};

// The shared part of the two indicator kinds: the indicator itself when it is live in the scene, else a
// switched-on copy, stacked on the target tile.
class IndicatorAnimationBase : public AnimationBase {
public:
    bool isFinished() override { return !effective_; }
    // Only forgets the indicator, which lives out its clip on its own.
    void Stop() override { effective_ = nullptr; }
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }

    FieldTileIndicator* effectiveIndicator() const { return effective_.get(); }

protected:
    // The live indicator for this play, or null (logged) when there is nothing to stack or no tile.
    template <class T>
    T* Prepare(T* authored);
    void Stack(FieldTileIndicator* indicator);

private:
    FieldTileIndicator* Live(FieldTileIndicator* authored);
    engine::Ref<FieldTileIndicator> effective_;
};

class FieldTileIndicatorAnimation final : public IndicatorAnimationBase {
public:
    void Fields(engine::FieldSet& f) override { f("indicator", indicator); }
    void Play() override;

    engine::Ref<FieldTileIndicator> indicator;
};

class EffectFieldTileIndicatorAnimation final : public IndicatorAnimationBase {
public:
    void Fields(engine::FieldSet& f) override;
    void Play() override;

    engine::Ref<EffectFieldTileIndicator> effectIndicator;
    bool down = false;
    EffectFieldTileIndicatorType type = EffectFieldTileIndicatorType::None;
};

}  // namespace Kestrava
