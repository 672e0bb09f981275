// Hero spells: the side's cast check and payment, preloading, texts.
#include "model/creatures/spell.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/instance.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/actions/action_looks.h"
#include "model/board/battle_seam.h"
#include "model/catalogue/spell_template.h"

namespace Kestrava {

// Hero spells are made from catalogue templates, either as switched-off copies for display (Find)
// or as battle copies (Create). A cast asks IsAvailable, which leaves the decision to the side,
// and then Consume, which lets the side pay and tells the optional SpellMeta and the spell's
// object. The cost goes through GetCost to the SpellMeta when there is one. This default must read
// rageCost and not call Spell::GetCost, which would come straight back here without end.
std::int32_t SpellMeta::GetCost(Spell* spell) { return spell ? spell->rageCost : 0; }

namespace {

// The switched-off copies Spell::Find hands out, by template path, under one holder kept across scenes.
struct FoundSpells {
    engine::Ref<engine::Object> holder;
    std::map<std::string, engine::Ref<Spell>, std::less<>> byPath;
};

FoundSpells& foundSpells() {
    static FoundSpells found;
    return found;
}

}  // namespace

Spell* Spell::Find(std::string_view name) {
    // The name is checked and resolved to the book's spell folder by the catalogue.
    const GameData::SpellTemplate* spell = name.empty() ? nullptr : GameData::SpellTemplate::Find(name);
    if (!spell) return nullptr;
    FoundSpells& found = foundSpells();
    // The template path is the key, so the same name in another book's folder gets its own copy. A
    // reference that no longer resolves, or a failed Create stored as null, falls through and is
    // tried again.
    if (auto it = found.byPath.find(spell->templatePath); it != found.byPath.end())
        if (Spell* kept = it->second.get()) return kept;
    engine::Object* holder = found.holder.get();
    if (!holder) {
        holder = engine::Object::Create("Spell templates");
        // Switched off before any copy is put under it, so that a copy's Awake and its preloading
        // do not run.
        holder->SetActive(false);
        engine::Engine::current().KeepAcrossSceneLoads(holder);
        found.holder = holder;
        // The kept copies were children of the old holder, so their entries are dropped with it.
        found.byPath.clear();
    }
    Spell* copy = Create(name, holder);
    found.byPath[spell->templatePath] = copy;
    return copy;
}

void Spell::Fields(engine::FieldSet& f) {
    AnimatedActionBase::Fields(f);
    f("rageCost", rageCost)("preloadSpriteBundles", preloadSpriteBundles)("preloadSounds", preloadSounds);
}

void Spell::Awake() {
    // The handles are kept in members so that what was preloaded stays held until OnDestroy;
    // requests that return null are not stored.
    if (IActionLooks* looks = ActionLooks::current())
        for (const std::string& path : preloadSpriteBundles)
            if (auto bundle = looks->PreloadBundle(path)) preloadedBundles_.push_back(std::move(bundle));
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current())
        for (const std::string& alias : preloadSounds)
            if (auto sound = sounds->RequestSound(alias)) preloadedSounds_.push_back(std::move(sound));
}

void Spell::OnDestroy() {
    AnimatedActionBase::OnDestroy();
    // Sounds are handed back to the manager one by one, while bundles are let go by dropping their
    // shared pointers.
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current())
        for (const auto& sound : preloadedSounds_) sounds->ReleaseSound(sound);
    preloadedSounds_.clear();
    preloadedBundles_.clear();
}

Spell* Spell::Create(std::string_view name, engine::Object* parent) {
    if (name.empty()) return nullptr;
    const GameData::SpellTemplate* known = GameData::SpellTemplate::Find(name);
    if (!known) {
        engine::Log::Warning("no spell " + std::string(name));
        return nullptr;
    }
    engine::Object* copy = engine::Engine::current().Instantiate(known->templatePath, {0, 0, 0}, parent);
    Spell* spell = copy ? copy->GetComponent<Spell>() : nullptr;
    if (!spell) {
        engine::Log::Error("the spell template " + known->templatePath + " holds no spell");
        // An instance without a Spell would otherwise stay in the scene under the parent with
        // nobody holding it.
        if (copy) engine::Destroy(copy);
    }
    return spell;
}

SpellMeta* Spell::meta() {
    if (!metaLoaded_) {
        // Marked before the search, so that a spell without a SpellMeta is searched only once.
        metaLoaded_ = true;
        meta_ = object()->GetComponent<SpellMeta>();
    }
    return meta_.get();
}

std::int32_t Spell::GetCost() {
    SpellMeta* m = meta();
    return m ? m->GetCost(this) : rageCost;
}

bool Spell::IsAvailable() {
    IBattlePlayer* side = player();
    // A spell that is locked or has no side is never available, whatever the rage.
    return !isLocked && side && side->CheckSpellAvailable(this);
}

bool Spell::Consume() {
    // The side pays before the SpellMeta and the object's other components hear of the cast, so
    // they see the state after payment.
    if (IBattlePlayer* side = player()) side->ConsumeSpell(this);
    if (SpellMeta* m = meta()) m->Consume(this);
    object()->SendMessage(ConsumeMessage);
    return false;
}

std::string Spell::title() const { return VoTech::Localization::GetMessage(titleKey()); }

std::string Spell::description() const {
    return VoTech::Localization::GetMessage("Spells." + className + ".Description");
}

}  // namespace Kestrava
