// Template reading for the catalogues.
#include "model/catalogue/template_data.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace Kestrava::GameData {

// Reads the parts of a template description the catalogues need and tests names before they become
// paths. JSON of the wrong shape gives null or the file name instead of an exception. The
// component pointer returned points into `templateObject`, so it is valid only while that document
// lives unchanged.
const nlohmann::json* FindTemplateComponent(const nlohmann::json& templateObject, std::string_view type) {
    if (!templateObject.is_object()) return nullptr;
    auto components = templateObject.find("components");
    if (components == templateObject.end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components)
        if (c.is_object())
            if (auto t = c.find("type"); t != c.end() && t->is_string() && t->get_ref<const std::string&>() == type)
                return &c;
    return nullptr;
}

std::string TemplateName(const nlohmann::json& templateObject, std::string_view path) {
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is the
    // name; "Creatures/Wolf" gives "Wolf".
    const std::string_view file = path.substr(path.find_last_of('/') + 1);
    if (!templateObject.is_object()) return std::string(file);
    auto name = templateObject.find("name");
    if (name == templateObject.end()) return std::string(file);
    if (name->is_string() && !name->get_ref<const std::string&>().empty()) return name->get<std::string>();
    engine::Log::Error(std::string(path) + ": /name: expected the template's name, found " + engine::BriefJson(*name) +
                       "; it is named after its file, " + std::string(file));
    return std::string(file);
}

bool IsCatalogueName(std::string_view name) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well, while a single dot is left
    // to IsSafePath.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    return engine::Resources::IsSafePath(name);
}

}  // namespace Kestrava::GameData
