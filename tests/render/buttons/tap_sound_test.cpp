// A tapped button plays its tap sound through the sound manager: by alias (requested when the button wakes,
// released when it goes), by a clip path of its own, or not at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/buttons/buttons.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/framework/input/input_fixture.h"

namespace {

using VoTech::VoSoundManager;

class TapSoundTest : public inputtest::InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        engine::Prefs::Install(nullptr);
        audio = std::make_unique<engine::Audio>(eng(), std::make_unique<engine::SilentAudioDevice>());
        engine::Resources::Override("Sounds/sounds", "ui_button = ui/tap\n");
        engine::Resources::Override("Sounds/ui/tap", audiotest::AsText(audiotest::WavOfSeconds(0.1)));
        engine::Resources::Override("Sounds/ui/click", audiotest::AsText(audiotest::WavOfSeconds(0.1)));
        MakeCamera("UI Camera", 0);
    }
    void TearDown() override {
        script.reset();
        engine_.reset();
        audio.reset();
        engine::Prefs::Install(nullptr);
        InputManagerTest::TearDown();
    }

    // The clip paths of the pooled sources that are playing.
    static std::vector<std::string> Playing() {
        std::vector<std::string> clips;
        VoSoundManager* sounds = VoSoundManager::current();
        for (std::size_t i = 0; sounds && i < sounds->sourceCount(); ++i)
            if (sounds->source(i)->isPlaying() && sounds->source(i)->clip())
                clips.push_back(sounds->source(i)->clip()->name());
        return clips;
    }

    std::unique_ptr<engine::Audio> audio;
};

TEST_F(TapSoundTest, ATapPlaysTheButtonsSound) {
    struct Case {
        const char* name;
        std::string alias;
        std::string path;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"by alias", "ui_button", "", {"Sounds/ui/tap"}},
        {"by its own clip", "", "Sounds/ui/click", {"Sounds/ui/click"}},
        {"an unknown alias", "ui_nothing", "", {}},
        {"none", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* o = engine::Object::Create(std::string("Button ") + c.name);
        o->SetActive(false);  // it wakes, and asks for its sound, once its fields are set
        auto* button = o->AddComponent<VoTech::VoButton>();
        button->TouchArea = {-50, -25, 100, 50};
        button->TapSound.SoundAlias = c.alias;
        button->TapSound.Sound = c.path;
        int taps = 0;
        button->TapHandler = [&taps](VoTech::VoButtonBase*) { ++taps; };
        o->SetActive(true);
        Frames(10);  // the alias file is read and the clip loaded
        EXPECT_TRUE(Playing().empty());

        const auto frame = eng().time().frameCount;
        PlayScript(std::to_string(frame + 1) + " down 400 300 1\n" + std::to_string(frame + 2) + " up 400 300 1\n");
        Frames(3);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(Playing(), c.heard);
        engine::DestroyAtOnce(o);
        Frames(12);  // the sound ends
    }
}

}  // namespace
