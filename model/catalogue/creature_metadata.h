// CreatureMetadata: the catalogue entry of a creature kind, and the catalogue of every kind, loaded on first
// use from the templates of the resource folder "Creatures" (one template per kind; docs/creature-format.md).
// An entry holds the fields of the template's "CreatureMetadata" component and, for the army, shop and card
// code that needs a kind's numbers without a live creature, the base attributes, picture height and shooter
// flag of its "Creature" component. Entries live for the rest of the program; pointers to them stay valid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "model/catalogue/creature_attributes.h"

namespace Kestrava::GameData {

class Player;

class CreatureMetadata {
public:
    static constexpr const char* Folder = "Creatures";

    // Authored on the "CreatureMetadata" component.
    std::string className;
    std::string iconSpriteBundle;  // resource path of the icon's sprite bundle
    std::string iconSprite;
    bool isBoss = false;
    std::int32_t leadership = 1;  // leadership points one creature of the kind takes
    std::int32_t cost = 1;        // gold price of one creature
    std::int32_t level = 1;       // stars the kind costs in the army slots
    float coolness = 1.0f;        // power weight per leadership point

    // From the template's "Creature" component.
    CreatureAttributes attributes;
    float visualHeight = 100;
    bool isShooter = false;

    // The template's object name and resource path ("Creatures/<name>").
    std::string name;
    std::string templatePath;

    // "Creatures.<className>.Title", ".Description", ".Special", localized.
    std::string title() const;
    std::string description() const;
    std::string special() const;

    // How many creatures of the kind the current save's hero can lead (0 without a hero).
    std::int32_t maxCreatures() const;
    // The same for a given hero: its leadership divided by the kind's, integer division; 0 for a kind whose
    // leadership is 0 or less.
    std::int32_t MaxCreaturesFor(const Player& hero) const;
    std::int32_t MaxCreaturesFor(std::int32_t heroLeadership) const;

    void Fields(engine::FieldSet& f);

    // Loads the catalogue once (the world map calls it when it starts; Find loads it on first use).
    static void PreloadCreatureMetadata();
    // The entry whose template name is exactly `name`; null for an empty or unknown name, and for a name
    // that could not be a template's (see IsCatalogueName), which is refused without a look-up.
    static const CreatureMetadata* Find(std::string_view name);
    // Every entry in the order the folder lists the templates; templates without a "CreatureMetadata"
    // component leave no entry.
    static const std::vector<const CreatureMetadata*>& All();
    // Forgets the catalogue so the next use reads the folder again (tests and content tools only: entries
    // found before are gone).
    static void UnloadCatalogue();

    // One entry from a template description; null (and logged) when it carries no "CreatureMetadata".
    static std::unique_ptr<CreatureMetadata> FromTemplate(const nlohmann::json& templateObject, std::string_view path);
};

}  // namespace Kestrava::GameData
