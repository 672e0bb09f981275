// A fresh engine for each sound-manager test, with the silent audio device, an in-memory preference store and
// sound resources served from memory: alias files, short clips and music.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/engine/core/engine_fixture.h"

namespace soundtest {

inline constexpr float kFrame = 0.1f;

class SoundManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(nullptr);
        auto device = std::make_unique<engine::SilentAudioDevice>();
        silent = device.get();
        audio = std::make_unique<engine::Audio>(eng(), std::move(device));
    }
    void TearDown() override {
        engine_.reset();
        audio.reset();
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }

    VoTech::VoSoundManager& manager() { return *VoTech::VoSoundManager::current(); }

    // A text resource under "Sounds/".
    void AliasFile(const std::string& name, const std::string& text) {
        engine::Resources::Override("Sounds/" + name, text);
    }
    // A silent clip of this length at a resource path.
    void Clip(const std::string& path, double seconds) {
        engine::Resources::Override(path, audiotest::AsText(audiotest::WavOfSeconds(seconds)));
    }
    void Step(int frames = 1) { Frames(frames, kFrame); }
    // The number of pooled sources that are playing.
    int Playing() {
        int n = 0;
        for (std::size_t i = 0; i < manager().sourceCount(); ++i)
            if (manager().source(i)->isPlaying()) ++n;
        return n;
    }

    engine::SilentAudioDevice* silent = nullptr;
    std::unique_ptr<engine::Audio> audio;
};

}  // namespace soundtest
