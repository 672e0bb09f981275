// VoSpriteFont: an authored font made of atlas sprites (a character code and the index of its sprite, plus
// kerning offsets between pairs). It is content only: no label draws with it yet.
//
//   {"atlas": "Numbers", "characters": [{"character": 48, "spriteIndex": 0}, ...],
//    "kerningPairs": [{"characterA": 49, "characterB": 49, "offset": -2}]}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_set.h"

namespace VoTech {

struct VoSpriteFontCharacter {
    std::int32_t character = 0;  // the character's code
    std::int32_t spriteIndex = 0;
    void Fields(engine::FieldSet& f) { f("character", character)("spriteIndex", spriteIndex); }
};

struct VoSpriteFontKerningPair {
    std::int32_t characterA = 0;
    std::int32_t characterB = 0;
    float offset = 0;
    void Fields(engine::FieldSet& f) { f("characterA", characterA)("characterB", characterB)("offset", offset); }
};

struct VoSpriteFont {
    std::string atlas;  // the sprite atlas by name (see VoSpriteAtlas::Load)
    std::vector<VoSpriteFontCharacter> characters;
    std::vector<VoSpriteFontKerningPair> kerningPairs;

    void Fields(engine::FieldSet& f) { f("atlas", atlas)("characters", characters)("kerningPairs", kerningPairs); }

    static VoSpriteFont FromJson(const nlohmann::json& description, std::string_view origin = {}) {
        VoSpriteFont font;
        nlohmann::json node = description;
        engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, origin);
        font.Fields(fields);
        return font;
    }
};

}  // namespace VoTech
