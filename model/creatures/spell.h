// Spell: a hero spell, an action of a battle side rather than of a stack. It has no owner: it acts from
// nowhere, never walks, never strikes back and does not end the acting stack's turn. Its side decides
// whether it may be cast now and pays its rage cost when it is used; a SpellMeta component on its object
// takes over the cost and hears of every cast. Every cast sends the message "OnSpellConsume" to the spell's
// object. The spell kinds derive from it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/creatures/creature_action.h"

namespace VoTech {
class VoSound;
class VoSpriteBundle;
}  // namespace VoTech

namespace Kestrava {

class Spell;

// The cost of a spell and what hears of its casts; by default the spell's own cost and nothing.
class SpellMeta : public engine::Component {
public:
    virtual void Consume(Spell* /*spell*/) {}
    virtual std::int32_t GetCost(Spell* spell);
};

class Spell : public AnimatedActionBase {
public:
    static constexpr const char* ConsumeMessage = "OnSpellConsume";

    // The spell of that name in the current book ("Spells/<name>" in the book's folder), for what is shown
    // of it outside a cast (its title, description and icon): a copy of its template kept switched off, so
    // that nothing of it wakes, preloads or plays; the battle makes copies of its own to cast (Create). Null
    // for an empty name, a name that is no plain template name (refused with a warning), a missing template
    // or one without a spell.
    static Spell* Find(std::string_view name);

    void Fields(engine::FieldSet& f) override;
    // Preloads the bundles and requests the sounds; OnDestroy gives the sounds back.
    void Awake() override;
    void OnDestroy() override;

    bool IsAvailable() override;
    std::int32_t GetChargesLeft() override { return -1; }
    float GetCooldown() override { return 0; }
    // The side pays; the turn goes on.
    bool Consume() override;
    void NewTurn() override {}
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
    float GetAverageDamage(CreatureStack* /*enemy*/) const override { return 0; }
    // Whether the person picks a tile for it.
    virtual bool RequiresTargeting() { return true; }

    // Makes the battle's copy of the spell of that name in the current book (its template at the book's
    // folder + "Spells/" + the name) under the parent. Null for an empty name, one that is no plain name (a
    // separator, "..", an absolute path), a missing template or one without a spell, each logged but the
    // first.
    static Spell* Create(std::string_view name, engine::Object* parent);

    std::int32_t GetRageCost() const { return rageCost; }
    void SetCost(std::int32_t cost) { rageCost = cost; }
    // The SpellMeta's cost when the spell's object has one, else `rageCost`.
    std::int32_t GetCost();
    SpellMeta* meta();
    // "Spells.<className>.Title", ".Description".
    std::string titleKey() const { return "Spells." + className + ".Title"; }
    std::string title() const;
    std::string description() const;

    std::int32_t rageCost = 0;
    std::vector<std::string> preloadSpriteBundles;
    std::vector<std::string> preloadSounds;

private:
    std::vector<std::shared_ptr<VoTech::VoSound>> preloadedSounds_;
    std::vector<std::shared_ptr<VoTech::VoSpriteBundle>> preloadedBundles_;
    bool metaLoaded_ = false;
    engine::Ref<SpellMeta> meta_;
};

}  // namespace Kestrava
