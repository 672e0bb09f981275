// A material as scene data names it: null (none), a material path (loaded once and shared by everyone who
// names it) or an inline description (made on first use, owned here and destroyed with this source).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/instance.h"
#include "engine/graphics/material.h"

namespace VoTech {

class VoMaterialSource {
public:
    VoMaterialSource() = default;
    VoMaterialSource(const VoMaterialSource&) = delete;
    VoMaterialSource& operator=(const VoMaterialSource&) = delete;
    ~VoMaterialSource() { Reset(); }

    // The material `data` names, resolved on the first call and kept; `name` names an inline one in the logs.
    engine::Material* Get(const nlohmann::json& data, const std::string& name);
    // Forgets the material, destroying it when it was made from a description.
    void Reset();

private:
    engine::Ref<engine::Material> material_;
    bool read_ = false;
    bool owned_ = false;
};

}  // namespace VoTech
