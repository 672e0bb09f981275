// The creature catalogue.
#include "model/catalogue/creature_metadata.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"
#include "framework/localization/localization.h"
#include "model/catalogue/template_data.h"
#include "model/data/player.h"

namespace Kestrava::GameData {
namespace {

// The owned list keeps the entries alive, and entries points at the same objects in the same
// order, so All can hand out a plain list without giving away ownership.
struct CreatureCatalogue {
    bool loaded = false;
    std::vector<std::unique_ptr<CreatureMetadata>> owned;
    std::vector<const CreatureMetadata*> entries;
};

CreatureCatalogue& creatureCatalogue() {
    static engine::RunScoped<CreatureCatalogue> c;
    return c.get();
}

}  // namespace

// The text is looked up by className, not by the template's name, and on every call, so nothing is
// cached here.
std::string CreatureMetadata::title() const {
    return VoTech::Localization::GetMessage("Creatures." + className + ".Title");
}

std::string CreatureMetadata::description() const {
    return VoTech::Localization::GetMessage("Creatures." + className + ".Description");
}

std::string CreatureMetadata::special() const {
    return VoTech::Localization::GetMessage("Creatures." + className + ".Special");
}

std::int32_t CreatureMetadata::maxCreatures() const {
    const Player* hero = Player::Current();
    // Without a current hero the answer is 0, the same as for a kind whose leadership is not
    // positive.
    return hero ? MaxCreaturesFor(*hero) : 0;
}

std::int32_t CreatureMetadata::MaxCreaturesFor(const Player& hero) const {
    return MaxCreaturesFor(hero.GetAttributeValue(PlayerAttribute::Leadership));
}

std::int32_t CreatureMetadata::MaxCreaturesFor(std::int32_t heroLeadership) const {
    // Guards the division below against zero. The division drops the remainder: a hero with 250
    // leadership and a kind that needs 60 give 4.
    if (leadership <= 0) return 0;
    return heroLeadership / leadership;
}

void CreatureMetadata::Fields(engine::FieldSet& f) {
    // The ranges of docs/creature-format.md: a value outside is refused and the field keeps its default.
    f("className", className)("iconSpriteBundle", iconSpriteBundle)("iconSprite", iconSprite)("isBoss", isBoss)(
        "leadership", leadership, 0, 100'000)("cost", cost, 0, 1'000'000)("level", level, 1, 15);
    ReadWithin(f, "coolness", coolness, 0.0f, 1000.0f);
}

std::unique_ptr<CreatureMetadata> CreatureMetadata::FromTemplate(const nlohmann::json& templateObject,
                                                                 std::string_view path) {
    const nlohmann::json* metadata = FindTemplateComponent(templateObject, "CreatureMetadata");
    if (!metadata) {
        engine::Log::Error("pallete has null: " + std::string(path) + " has no CreatureMetadata");
        return nullptr;
    }
    auto entry = std::make_unique<CreatureMetadata>();
    ReadTemplateFields(*metadata, *entry, path);
    entry->name = TemplateName(templateObject, path);
    entry->templatePath = std::string(path);
    // Unlike CreatureMetadata, this component is optional: without it the attributes, isShooter
    // and visualHeight keep their defaults and the entry is still returned.
    if (const nlohmann::json* creature = FindTemplateComponent(templateObject, "Creature")) {
        // A small adapter that lets the field reader write three of the Creature component's
        // values straight into the entry. It only borrows the entry, which outlives the read.
        struct Body {
            CreatureMetadata* entry;
            void Fields(engine::FieldSet& f) {
                f("attributes", entry->attributes)("isShooter", entry->isShooter);
                ReadWithin(f, "visualHeight", entry->visualHeight, 0.0f, 10'000.0f);
            }
        } body{entry.get()};
        ReadTemplateFields(*creature, body, path);
    }
    return entry;
}

void CreatureMetadata::PreloadCreatureMetadata() {
    CreatureCatalogue& c = creatureCatalogue();
    // An empty folder also counts as loaded, so it is not listed again until UnloadCatalogue.
    if (c.loaded) return;
    // Each file gives a whole entry or none: one that does not load or read is logged as an error of the
    // content and skipped, and the kinds after it still load. The catalogue counts as loaded only once the
    // whole folder was read, so nothing that fails half way leaves it half filled for the rest of the run.
    std::vector<std::unique_ptr<CreatureMetadata>> owned;
    for (const std::string& file : engine::Resources::List(Folder)) {
        const std::string path = std::string(Folder) + "/" + file;
        auto description = engine::Resources::LoadJson(path);
        if (!description) {
            engine::Log::Error("pallete has null: " + path + " does not load");
            continue;
        }
        if (auto entry = FromTemplate(*description, path)) owned.push_back(std::move(entry));
    }
    c.entries.clear();
    // The pointers are taken before the list is moved; moving it transfers the owning pointers but
    // not the entries themselves, so they stay valid.
    for (const auto& entry : owned) c.entries.push_back(entry.get());
    c.owned = std::move(owned);
    c.loaded = true;
}

const CreatureMetadata* CreatureMetadata::Find(std::string_view name) {
    // An empty name gives null without a warning. A malformed one is refused before the preload,
    // so it does not cause the folder to be read.
    if (name.empty()) return nullptr;
    if (!IsCatalogueName(name)) {
        engine::Log::Warning("refused creature kind name: " + std::string(name));
        return nullptr;
    }
    PreloadCreatureMetadata();
    // Names are not checked for duplicates on loading; if two templates share one, the first in
    // folder order is found.
    for (const CreatureMetadata* entry : creatureCatalogue().entries)
        if (entry->name == name) return entry;
    return nullptr;
}

const std::vector<const CreatureMetadata*>& CreatureMetadata::All() {
    PreloadCreatureMetadata();
    return creatureCatalogue().entries;
}

// Frees every entry, so pointers obtained from Find or All must not be used afterwards. With
// loaded reset, the next Find with a valid name, or the next All, reads the folder again.
void CreatureMetadata::UnloadCatalogue() {
    CreatureCatalogue& c = creatureCatalogue();
    c.loaded = false;
    c.entries.clear();
    c.owned.clear();
}

}  // namespace Kestrava::GameData
