// Resolving the material that scene data names, and letting go of one made from a description.
#include "render/materials/material_source.h"

#include "engine/core/engine.h"

namespace VoTech {

engine::Material* VoMaterialSource::Get(const nlohmann::json& data, const std::string& name) {
    if (!read_) {
        read_ = true;
        if (data.is_string()) {
            material_ = engine::LoadMaterial(data.get<std::string>());
        } else if (data.is_object()) {
            material_ = engine::MaterialFromDescription(data, name);
            owned_ = material_.get() != nullptr;
        }
    }
    return material_.get();
}

void VoMaterialSource::Reset() {
    // Assets die with the engine; past its end there is nothing left to destroy.
    if (owned_ && engine::Engine::instance()) engine::DestroyAsset(material_.get());
    material_.reset();
    owned_ = false;
    read_ = false;
}

}  // namespace VoTech
