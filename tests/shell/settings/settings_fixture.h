// The shell's windows built from the game's own templates on an 800 × 600 headless screen, with the silent
// audio device, preferences in memory, and the campaign save in a temporary folder whose writes are counted.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/tome1/tome1.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/platform/prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "framework/storage/default_storage.h"
#include "model/books/products_manager.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/popup.h"

namespace shelltest {

// Save documents on disk with each write counted.
class CountingStorage final : public VoTech::SaveStorage {
public:
    explicit CountingStorage(const std::filesystem::path& dir) : files_(dir.string()) {}
    std::optional<VoTech::SaveData> Read(std::string_view name) override { return files_.Read(name); }
    bool Write(std::string_view name, const std::optional<VoTech::SaveData>& data) override {
        ++writes[std::string(name)];
        return files_.Write(name, data);
    }
    std::map<std::string, int> writes;

private:
    VoTech::DefaultStorage files_;
};

class ShellWindowTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Prefs::Install(nullptr);
        audio_ = std::make_unique<engine::Audio>(eng(), std::make_unique<engine::SilentAudioDevice>());
        Kestrava::Tome1::RegisterTome1Components();
        Kestrava::GameData::ProductsManager::Initialize();
        auto counting = std::make_unique<CountingStorage>(tmp_.path());
        storage = counting.get();
        Kestrava::GameData::SaveManager::current()->UseStorage(std::move(counting));
    }
    void TearDown() override {
        UiTest::TearDown();
        audio_.reset();
        engine::Prefs::Install(nullptr);
    }
    // Runs until the window has appeared completely.
    bool Shown(VoTech::Popup* popup) {
        return popup && RunUntil([popup] { return popup->isReady() && !popup->isAppearing(); }) >= 0;
    }
    // The button component of a window's descendant at a path ("Music/Right").
    static VoTech::VoSpriteButton* ButtonAt(VoTech::Popup* popup, const std::string& path) {
        engine::Object* o = popup->object()->Find(path);
        return o ? o->GetComponent<VoTech::VoSpriteButton>() : nullptr;
    }
    // Where a descendant stands in the world, for a scripted tap.
    static engine::Vec2 WorldOf(VoTech::Popup* popup, const std::string& path) {
        const engine::Vec3 p = popup->object()->Find(path)->transform().position();
        return {p.x, p.y};
    }
    static VoTech::VoSoundManager& sound() { return *VoTech::VoSoundManager::current(); }
    // The sound manager's sources that are playing now.
    static int Playing() {
        int n = 0;
        for (std::size_t i = 0; i < sound().sourceCount(); ++i)
            if (sound().source(i)->isPlaying()) ++n;
        return n;
    }

    CountingStorage* storage = nullptr;

private:
    platformtest::TempFolder tmp_;
    std::unique_ptr<engine::Audio> audio_;
};

}  // namespace shelltest
