// The story tests' stage: a map stand-in that notes, in order, every window, dialogue line and switch a story
// routine asks for, and hands back waits that the test finishes by hand (a window closed, a line read). The
// fixture gives a plain scene, a save in a folder of its own and a script object to hang a story script on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaign/story/story_stage.h"
#include "campaign/story/world_map_script.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "shell/chat/chat_base.h"
#include "tests/campaign/map_fixture.h"

namespace storytest {

// Everything that happened, as one line each.
using Journal = std::vector<std::string>;

// Notes each line it is asked to show; each line's wait is finished by Read().
class NotingChat final : public Kestrava::ChatBase {
public:
    engine::WaitHandle SpeakLeft(std::string_view icon, std::string_view text, float) override {
        return Line("L " + std::string(icon) + " " + std::string(text));
    }
    engine::WaitHandle SpeakLeftLocalized(std::string_view icon, std::string_view key, float) override {
        return Line("L " + std::string(icon) + " key " + std::string(key));
    }
    engine::WaitHandle SpeakRight(std::string_view icon, std::string_view text, float) override {
        return Line("R " + std::string(icon) + " " + std::string(text));
    }
    engine::WaitHandle SpeakRightLocalized(std::string_view icon, std::string_view key, float) override {
        return Line("R " + std::string(icon) + " key " + std::string(key));
    }
    engine::WaitHandle SpeakEmpty(std::string_view text, float) override { return Line("N " + std::string(text)); }
    engine::WaitHandle SpeakEmptyLocalized(std::string_view key, float) override {
        return Line("N key " + std::string(key));
    }
    engine::WaitHandle Close() override {
        journal->push_back("close");
        return {};
    }

    Journal* journal = nullptr;
    std::vector<engine::WaitHandle::Source> lines;

private:
    engine::WaitHandle Line(std::string line) {
        journal->push_back(std::move(line));
        lines.emplace_back();
        return lines.back().handle();
    }
};

class NotingStage final : public Kestrava::StoryStage {
public:
    explicit NotingStage(Journal& journal) : journal_(journal) {}

    Kestrava::ChatBase* OpenChat() override {
        journal_.push_back("open chat");
        engine::Object* box = engine::Object::Create("chat");
        chat = engine::Ref<NotingChat>(box->AddComponent<NotingChat>());
        chat->journal = &journal_;
        return chat.get();
    }
    engine::WaitHandle ShowReward(const std::string& text, const std::string& bundle, const std::string& sprite,
                                  const std::string& comment) override {
        std::string line = "reward " + text + " | " + bundle + " " + sprite;
        if (!comment.empty()) line += " | " + comment;
        return Window(std::move(line));
    }
    engine::WaitHandle ShowCreatureReward(const std::string& text, const Kestrava::GameData::CreatureMetadata& creature,
                                          std::int32_t count) override {
        return Window("reward " + text + " | creature " + creature.className + " | " + std::to_string(count));
    }
    engine::WaitHandle ShowSpellReward(const std::string& text, const std::string& spell) override {
        return Window("reward " + text + " | spell " + spell);
    }
    engine::WaitHandle ShowItemReward(const std::string& text, const Kestrava::GameData::Item& item) override {
        return Window("reward " + text + " | item " + item.className);
    }
    engine::WaitHandle ShowMessage(const std::string& text) override { return Window("message " + text); }
    engine::WaitHandle OpenArmyWindow() override {
        journal_.push_back("army window");
        return {};
    }
    bool SetNodeEnabled(const std::string& node, bool enabled) override {
        journal_.push_back("node " + node + (enabled ? " on" : " off"));
        return true;
    }
    bool SetEventEnabled(const std::string& node, const std::string& event, bool enabled) override {
        journal_.push_back("event " + node + "/" + event + (enabled ? " on" : " off"));
        return missingEvent.empty() || node + "/" + event != missingEvent;
    }
    bool SetScriptEnabled(const std::string& node, const std::string& script, bool enabled) override {
        journal_.push_back("script " + node + "/" + script + (enabled ? " on" : " off"));
        return missingScripts.empty() || node != missingScripts;
    }

    void ReportAchievement(const std::string& id) override { journal_.push_back("achievement " + id); }
    bool ArenaAvailable() override { return arenaAvailable; }
    void SetArenaAvailable() override {
        journal_.push_back("arena opens");
        arenaAvailable = true;
    }
    void AskForRating() override { journal_.push_back("rating prompt"); }
    bool OmnibusEdition() override { return omnibus; }

    // Closes the oldest open window.
    void CloseWindow() {
        if (windows.empty()) return;
        windows.front().Finish();
        windows.erase(windows.begin());
    }
    // Reads the line on show.
    void ReadLine() {
        if (!chat) return;
        for (auto& line : chat->lines)
            if (!line.finished()) {
                line.Finish();
                return;
            }
    }

    engine::Ref<NotingChat> chat;
    std::vector<engine::WaitHandle::Source> windows;
    bool arenaAvailable = false;
    bool omnibus = false;
    // A node whose scripts are missing, and a "node/event" the map lacks.
    std::string missingScripts;
    std::string missingEvent;

private:
    engine::WaitHandle Window(std::string line) {
        journal_.push_back(std::move(line));
        windows.emplace_back();
        return windows.back().handle();
    }
    Journal& journal_;
};

class StoryTest : public campaigntest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        LoadPlainScene();
    }

    // A script of type T on an object of its own, playing on a noting stage.
    template <class T>
    T* MakeScript() {
        engine::Object* o = engine::Object::Create("Story");
        T* script = o->AddComponent<T>();
        auto noting = std::make_unique<NotingStage>(journal);
        stage = noting.get();
        script->SetStage(std::move(noting));
        return script;
    }

    // Reads every line on show and closes every window, a frame at a time, until the routine has ended.
    void PlayOut(const engine::WaitHandle& routine, int limit = 200) {
        for (int i = 0; i < limit && !routine.finished(); ++i) {
            stage->ReadLine();
            stage->CloseWindow();
            Frames(1);
        }
        ASSERT_TRUE(routine.finished());
    }
    // A story text in the current language.
    static std::string Text(const std::string& key) { return VoTech::Localization::GetMessage(key); }

    // The save as the storage holds it now; null before anything was written.
    static std::unique_ptr<Kestrava::GameData::Save> Stored() {
        return Kestrava::GameData::Save::PeekSaveAtSlot(Kestrava::GameData::SaveManager::current()->currentSlot());
    }

    Journal journal;
    NotingStage* stage = nullptr;
};

}  // namespace storytest
