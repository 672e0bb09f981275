// PartialBattle: a stand-in for the running battle that answers only what its owner gives it. A test's fake
// battle or a demo scene derives from it and overrides what it needs; every other question is answered with
// nothing (no player, round 0, no stack made) and logged as a warning once per question and stand-in, naming
// the stand-in, so a fake that is asked something it was not written for says so instead of failing silently.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/board/battle_seam.h"

namespace Kestrava {

class PartialBattle : public IBattleScene {
public:
    explicit PartialBattle(std::string name) : name_(std::move(name)) {}

    IBattlePlayer* currentPlayer() const override { return Unanswered<IBattlePlayer*>("currentPlayer"); }
    CreatureStack* actingStack() const override { return Unanswered<CreatureStack*>("actingStack"); }
    std::int32_t currentRound() const override { return Unanswered<std::int32_t>("currentRound"); }
    std::int32_t actionNumber() const override { return Unanswered<std::int32_t>("actionNumber"); }
    void OnCreatureDamage(CreatureStack*, ActionBase*, CreatureStack*, bool, AnimationSequence*) override {
        Unanswered<void>("OnCreatureDamage");
    }
    void SetCreatureDead(CreatureStack*) override { Unanswered<void>("SetCreatureDead"); }
    void SetCreatureAlive(CreatureStack*) override { Unanswered<void>("SetCreatureAlive"); }
    void AddMoveStackAction(CreatureStack*, FieldTile*, bool) override { Unanswered<void>("AddMoveStackAction"); }
    engine::Object* controllerObject() const override { return Unanswered<engine::Object*>("controllerObject"); }
    void AppendActor(std::unique_ptr<IBattleSceneActor>) override { Unanswered<void>("AppendActor"); }
    CreatureStack* InstantiateCreature(const engine::Template&, IBattlePlayer*, FieldTile*, std::int32_t) override {
        return Unanswered<CreatureStack*>("InstantiateCreature");
    }
    void AnimateTileActions(CreatureStack*, AnimationSequence*) override { Unanswered<void>("AnimateTileActions"); }
    void AddReward(const BattleReward&) override { Unanswered<void>("AddReward"); }

    engine::Template badgeTemplate() const override;
    float worldCameraSize() const override { return Unanswered<float>("worldCameraSize"); }
    float interfaceCameraSize() const override { return Unanswered<float>("interfaceCameraSize"); }
    void ShowDamageNumber(CreatureStack*, std::int32_t, bool, engine::Object*, AnimationSequence*) override {
        Unanswered<void>("ShowDamageNumber");
    }
    void ShowDamage(CreatureStack*, std::int32_t, std::int32_t, bool, AnimationSequence*) override {
        Unanswered<void>("ShowDamage");
    }
    void ShowDamageAndDead(CreatureStack*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool,
                           AnimationSequence*) override {
        Unanswered<void>("ShowDamageAndDead");
    }
    void ShowHealing(CreatureStack*, std::int32_t, std::int32_t, AnimationSequence*) override {
        Unanswered<void>("ShowHealing");
    }
    void ShowHealingStack(CreatureStack*, std::int32_t, std::int32_t, std::int32_t, AnimationSequence*) override {
        Unanswered<void>("ShowHealingStack");
    }
    void ShowMiss(CreatureStack*, AnimationSequence*) override { Unanswered<void>("ShowMiss"); }
    void ShowEvasion(CreatureStack*, AnimationSequence*) override { Unanswered<void>("ShowEvasion"); }

    // The questions this stand-in was asked and had no answer for, in the order first asked.
    const std::vector<std::string>& unanswered() const { return unanswered_; }

protected:
    // Logs the question once and answers with an empty value.
    template <class T>
    T Unanswered(std::string_view question) const {
        Note(question);
        if constexpr (!std::is_void_v<T>) return T{};
    }

private:
    void Note(std::string_view question) const;

    std::string name_;
    mutable std::vector<std::string> unanswered_;
};

}  // namespace Kestrava
