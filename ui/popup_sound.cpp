/*
 * Keeps at most one sound, requested from, played through and handed back to the current sound
 * manager; without a manager nothing is requested or played, yet releasing still drops the
 * pointer.
 */
#include "ui/popup_sound.h"

#include "framework/sound/vo_sound_manager.h"

namespace VoTech {

void PopupSound::Request(std::string_view alias) {
    Release();
    if (alias.empty()) return;
    if (VoSoundManager* sounds = VoSoundManager::current()) sound_ = sounds->RequestSound(alias);
}

void PopupSound::Play() const {
    if (!sound_) return;
    if (VoSoundManager* sounds = VoSoundManager::current()) sounds->PlaySound(sound_);
}

void PopupSound::Release() {
    if (!sound_) return;
    if (VoSoundManager* sounds = VoSoundManager::current()) sounds->ReleaseSound(sound_);
    sound_.reset();
}

}  // namespace VoTech
