/*
 * Opens popup windows for the menus and returns null, after logging, when a template yields no
 * usable window. Template windows pass through one helper that activates the copy and finds its
 * popup component.
 */
#include "shell/main_menu/menu_windows.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "shell/credits/credits_popup.h"

namespace Kestrava {

namespace {

VoTech::Popup* WindowOf(engine::Object* made, std::string_view what) {
    if (!made) {
        engine::Log::Error("menu window missing: " + std::string(what));
        return nullptr;
    }
    made->SetActive(true);
    VoTech::Popup* window = made->GetComponent<VoTech::Popup>();
    if (!window) {
        engine::Log::Error("menu window " + std::string(what) + " has no window component");
        // The copy is already active in the scene, so it is destroyed rather than left behind with
        // no window to close it.
        engine::Destroy(made);
    }
    return window;
}

}  // namespace

VoTech::Popup* OpenCreditsWindow(float z) { return CreditsPopup::Create(z); }

VoTech::Popup* OpenWindow(const engine::Template& source, engine::Vec3 position) {
    if (source.empty()) {
        engine::Log::Error("menu window missing: no template");
        return nullptr;
    }
    return WindowOf(engine::Engine::current().Instantiate(source, position), "from a template field");
}

}  // namespace Kestrava
