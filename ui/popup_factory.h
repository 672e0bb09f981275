// Making a window from its template resource at (0, 0, z): a missing template, or one without the expected
// popup component, is logged and gives none, so callers go on without the window.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace VoTech {

template <class T>
T* InstantiatePopup(std::string_view templatePath, float z) {
    engine::Object* window = engine::Engine::current().Instantiate(templatePath, engine::Vec3{0, 0, z});
    if (!window) {
        engine::Log::Error("popup template missing: " + std::string(templatePath));
        return nullptr;
    }
    window->transform().SetLocalRotation(0);
    T* popup = window->GetComponent<T>();
    if (!popup) {
        engine::Log::Error("popup template " + std::string(templatePath) + " has no " + std::string(T::TypeName));
        engine::Destroy(window);
    }
    return popup;
}

}  // namespace VoTech
