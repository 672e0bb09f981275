// The creature catalogue.
#include "model/catalogue/creature_metadata.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/localization/localization.h"
#include "model/catalogue/template_data.h"
#include "model/data/player.h"

namespace Kestrava::GameData {
namespace {

struct Catalogue {
    bool loaded = false;
    std::vector<std::unique_ptr<CreatureMetadata>> owned;
    std::vector<const CreatureMetadata*> entries;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

}  // namespace

std::string CreatureMetadata::title() const { return VoTech::Localization::GetMessage("Creatures." + className + ".Title"); }

std::string CreatureMetadata::description() const {
    return VoTech::Localization::GetMessage("Creatures." + className + ".Description");
}

std::string CreatureMetadata::special() const {
    return VoTech::Localization::GetMessage("Creatures." + className + ".Special");
}

std::int32_t CreatureMetadata::maxCreatures() const {
    const Player* hero = Player::Current();
    return hero ? MaxCreaturesFor(*hero) : 0;
}

std::int32_t CreatureMetadata::MaxCreaturesFor(const Player& hero) const {
    return MaxCreaturesFor(hero.GetAttributeValue(PlayerAttribute::Leadership));
}

std::int32_t CreatureMetadata::MaxCreaturesFor(std::int32_t heroLeadership) const {
    if (leadership <= 0) return 0;
    return heroLeadership / leadership;
}

void CreatureMetadata::Fields(engine::FieldSet& f) {
    f("className", className)("iconSpriteBundle", iconSpriteBundle)("iconSprite", iconSprite)("isBoss", isBoss)(
        "leadership", leadership)("cost", cost)("level", level)("coolness", coolness);
}

std::unique_ptr<CreatureMetadata> CreatureMetadata::FromTemplate(const nlohmann::json& templateObject, std::string_view path) {
    const nlohmann::json* metadata = FindTemplateComponent(templateObject, "CreatureMetadata");
    if (!metadata) {
        engine::Log::Error("pallete has null: " + std::string(path) + " has no CreatureMetadata");
        return nullptr;
    }
    auto entry = std::make_unique<CreatureMetadata>();
    ReadTemplateFields(*metadata, *entry, path);
    entry->name = templateObject.value("name", std::string());
    entry->templatePath = std::string(path);
    if (const nlohmann::json* creature = FindTemplateComponent(templateObject, "Creature")) {
        struct Body {
            CreatureMetadata* entry;
            void Fields(engine::FieldSet& f) {
                f("attributes", entry->attributes)("visualHeight", entry->visualHeight)("isShooter", entry->isShooter);
            }
        } body{entry.get()};
        ReadTemplateFields(*creature, body, path);
    }
    return entry;
}

void CreatureMetadata::PreloadCreatureMetadata() {
    Catalogue& c = catalogue();
    if (c.loaded) return;
    c.loaded = true;
    for (const std::string& file : engine::Resources::List(Folder)) {
        const std::string path = std::string(Folder) + "/" + file;
        auto description = engine::Resources::LoadJson(path);
        if (!description) {
            engine::Log::Error("pallete has null: " + path + " does not load");
            continue;
        }
        if (auto entry = FromTemplate(*description, path)) {
            c.entries.push_back(entry.get());
            c.owned.push_back(std::move(entry));
        }
    }
}

const CreatureMetadata* CreatureMetadata::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (!IsCatalogueName(name)) {
        engine::Log::Warning("refused creature kind name: " + std::string(name));
        return nullptr;
    }
    PreloadCreatureMetadata();
    for (const CreatureMetadata* entry : catalogue().entries)
        if (entry->name == name) return entry;
    return nullptr;
}

const std::vector<const CreatureMetadata*>& CreatureMetadata::All() {
    PreloadCreatureMetadata();
    return catalogue().entries;
}

void CreatureMetadata::UnloadCatalogue() {
    Catalogue& c = catalogue();
    c.loaded = false;
    c.entries.clear();
    c.owned.clear();
}

}  // namespace Kestrava::GameData
