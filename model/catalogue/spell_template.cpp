// Spell look-up by name.
#include "model/catalogue/spell_template.h"

#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"
#include "model/catalogue/book_resources.h"
#include "model/catalogue/template_data.h"

namespace Kestrava::GameData {
namespace {

// Looks spell names up in the current book and keeps each answer, found or not, in one map keyed
// by resource path, so a path is loaded once until UnloadCatalogue empties the map. The path
// includes the book's folder, so the same name under another book folder is a separate entry.
std::map<std::string, std::unique_ptr<SpellTemplate>, std::less<>>& byPath() {
    static engine::RunScoped<std::map<std::string, std::unique_ptr<SpellTemplate>, std::less<>>> spells;
    return spells.get();
}

}  // namespace

const SpellTemplate* SpellTemplate::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (!IsCatalogueName(name)) {
        engine::Log::Warning("refused spell name: " + std::string(name));
        return nullptr;
    }
    const std::string path = BookResources::path() + "Spells/" + std::string(name);
    auto& spells = byPath();
    if (auto it = spells.find(path); it != spells.end()) return it->second.get();
    std::unique_ptr<SpellTemplate> spell;
    if (auto description = engine::Resources::LoadJson(path); description && description->is_object()) {
        spell = std::make_unique<SpellTemplate>();
        spell->className = TemplateName(*description, path);
        spell->templatePath = path;
    }
    const SpellTemplate* found = spell.get();
    // A failed load is stored as null, which lets a repeated missing name be answered from the
    // map. The raw pointer is taken beforehand because the move empties `spell`.
    spells.emplace(path, std::move(spell));
    return found;
}

void SpellTemplate::UnloadCatalogue() { byPath().clear(); }

}  // namespace Kestrava::GameData
