// The text mesh's shared font cache: fonts loaded by name from "Fonts/" (size variants "<name>+<size>" and
// their retina doubles), and the per-font material copies made from a base material, shared by every label
// that uses the same font and base material and destroyed when the last of them lets go.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/graphics/font.h"
#include "engine/graphics/material.h"

namespace VoTech {

class VoTextMeshFonts {
public:
    struct MaterialData {
        engine::Ref<engine::Material> material;
        std::int32_t refCount = 0;
    };
    struct FontData {
        engine::Ref<engine::Font> font;
        std::map<std::int64_t, std::shared_ptr<MaterialData>> customMaterials;  // by base material instance id
    };

    // The font of that name under "Fonts/", loaded on the first request; a name that was looked for before
    // gives the same answer, a missing font included (null). A newly loaded font's material gets the
    // graphics core's texture-offset correction.
    static engine::Font* FindOrLoad(const std::string& name);
    // The cache entry of a font name, made (with the font) when missing.
    static FontData& Entry(const std::string& name, engine::Font* font);
    // The shared copy of `baseMaterial` for the font, made when missing or destroyed, with the main texture,
    // its offset and its scale from the font's own material; one more reference.
    static std::shared_ptr<MaterialData> AcquireMaterial(engine::Font* font, engine::Material* baseMaterial);
    // One reference less; at 0 the copy is destroyed at once.
    static void ReleaseMaterial(const std::shared_ptr<MaterialData>& data);

    // "<name>+<digits>": the name with the number doubled ("Body+24" gives "Body+48"); nothing otherwise.
    static std::optional<std::string> DoubledSizeName(std::string_view name);
};

}  // namespace VoTech
