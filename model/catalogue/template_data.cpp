// Template reading for the catalogues.
#include "model/catalogue/template_data.h"

#include "engine/core/resources.h"

namespace Kestrava::GameData {

const nlohmann::json* FindTemplateComponent(const nlohmann::json& templateObject, std::string_view type) {
    if (!templateObject.is_object()) return nullptr;
    auto components = templateObject.find("components");
    if (components == templateObject.end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

bool IsCatalogueName(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    return engine::Resources::IsSafePath(name);
}

}  // namespace Kestrava::GameData
