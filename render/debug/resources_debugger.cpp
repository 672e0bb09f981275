// Counting loaded resources on a long press or a key.
#include "render/debug/resources_debugger.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/input/input.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/materials/vo_material.h"
#include "render/quads/quad_mesh.h"
#include "render/textures/texture_manager.h"

namespace VoTech {

// A manager that does not exist counts as 0, so the text keeps the same lines in every scene.
std::string ResourcesDebugger::Stats() {
    VoTextureManager* textures = VoTextureManager::current();
    VoSoundManager* sounds = VoSoundManager::current();
    std::string text = "------------\n";
    text += "textures - " + std::to_string(textures ? textures->loadedTextures() : 0) + "\n";
    text += "materials - " + std::to_string(VoMaterial::loadedMaterials()) + "\n";
    text += "meshes - " + std::to_string(VoQuadMesh::loadedMeshes()) + "\n";
    text += "sounds - " + std::to_string(sounds ? sounds->loadedClips() : 0) + "\n";
    text += "host materials - " + std::to_string(engine::LiveAssetCountOf<engine::Material>()) + "\n";
    text += "host meshes - " + std::to_string(engine::LiveAssetCountOf<engine::Mesh>()) + "\n";
    text += "------------\n";
    return text;
}

void ResourcesDebugger::LogStats() const { engine::Log::Info(Stats()); }

void ResourcesDebugger::CheckKeys() const {
    engine::Input* input = engine::Input::instance();
    if (!input) return;
    // Both keys act on release, so holding one down does not repeat the output.
    if (input->GetKeyUp(engine::Key::B)) LogStats();
    if (input->GetKeyUp(engine::Key::N))
        if (VoTextureManager* textures = VoTextureManager::current()) textures->DumpTextures();
}

// Gives back the Retain made in Update and clears the reference, so a second call finds nothing to
// release. DoDestroy uses it too, so a touch held at that moment is returned.
void ResourcesDebugger::ReleaseTouch() {
    if (VoTouchInfo* held = touch_.get()) held->Release();
    touch_ = nullptr;
}

// A touch already held is handled first; only when none is held, or the held one was just dropped,
// does the search for a new touch run. Without a ground layer nothing runs, the keys included.
void ResourcesDebugger::Update() {
    VoInputManager* manager = VoInputManager::current();
    VoInputLayer* ground = manager ? manager->groundLayer() : nullptr;
    if (!ground) return;
    const TouchesCollection& touches = ground->Touches();

    if (VoTouchInfo* held = touch_.get()) {
        if (held->State() == VoTouchState::Stationary) {
            // Time counts only in frames where the touch is stationary. From 2 seconds, frames of
            // 0.5 seconds reach 0 on the fourth, which logs once and lets the touch go.
            timeLeft_ -= engine::Engine::current().time().deltaTime;
            if (timeLeft_ <= 0) {
                LogStats();
                ReleaseTouch();
            }
        } else {
            // Any other state ends the hold for good: only a touch in the Began state is picked up
            // below, so a new press is needed.
            ReleaseTouch();
        }
        // Tested again because the branches above may have released the touch. While it is still
        // held, returning here keeps a second finger from replacing it.
        if (touch_.get()) {
            CheckKeys();
            return;
        }
    }

    // Of the touches that began in this frame, the oldest (the layer lists them oldest first).
    for (VoTouchInfo* t : touches) {
        if (t->State() == VoTouchState::Began) {
            // Retain is paired with the Release in ReleaseTouch, and the countdown starts again
            // from the full hold time for each new touch.
            touch_ = t->Retain();
            timeLeft_ = kHoldSeconds;
            break;
        }
    }
    CheckKeys();
}

}  // namespace VoTech
