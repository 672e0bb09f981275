// A scene for the node events: a camera, the nodes given (each activated, as the map does when it starts),
// and a story script whose hooks the events run: each hook notes its steps in `steps`, and
//  - "Celebrate" pauses for two frames,
//  - "CelebrateManually" sets the battle event's processManual in its first step, then pauses for two frames,
//  - "Refuse" cancels the event in its first step.
// Windows are answered by the helpers: the message boxes and the yes/no questions open now.
#pragma once

#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "campaign/events/battle_event.h"
#include "campaign/events/custom_event.h"
#include "campaign/events/event_hooks.h"
#include "campaign/map/map_story_script.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/campaign/map_fixture.h"
#include "ui/alert_popup.h"
#include "ui/prompt_popup.h"

namespace campaigntest {

class TestStory final : public Kestrava::MapStoryScript {
public:
    void Awake() override {
        RegisterRoutine("Celebrate",
                        [this](const std::any& a) { return Celebrate(std::any_cast<Kestrava::NodeEvent*>(a), false); });
        RegisterRoutine("CelebrateManually",
                        [this](const std::any& a) { return Celebrate(std::any_cast<Kestrava::NodeEvent*>(a), true); });
        RegisterRoutine("Refuse", [this](const std::any& a) { return Refuse(std::any_cast<Kestrava::NodeEvent*>(a)); });
    }
    std::vector<std::string> steps;

private:
    engine::Routine Celebrate(Kestrava::NodeEvent* event, bool manual) {
        steps.push_back("start " + event->object()->name());
        if (auto* battle = dynamic_cast<Kestrava::BattleEvent*>(event); battle && manual) battle->processManual = true;
        co_yield engine::NextFrame{};
        steps.push_back(std::string("paused, completed ") + (event->isEnabled() ? "no" : "yes"));
        co_yield engine::NextFrame{};
        steps.push_back("end");
    }
    engine::Routine Refuse(Kestrava::NodeEvent* event) {
        steps.push_back("refuse " + event->object()->name());
        if (auto* battle = dynamic_cast<Kestrava::BattleEvent*>(event)) battle->Cancel();
        if (auto* custom = dynamic_cast<Kestrava::CustomEvent*>(event)) custom->Cancel();
        co_return;
    }
};

class EventsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        engine::ComponentRegistry::Register<TestStory>("TestStory");
    }
    // A scene of a camera, the story script and the objects given; every node activated.
    void Load(const std::string& objects) {
        eng().LoadSceneNow("events", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera"}]},
            {"name": "Story", "components": [{"type": "TestStory"}]}, )" +
                                                           objects + "]}"));
        Frames(1);
        story = eng().FindComponent<TestStory>();
        for (Kestrava::Node* n : eng().FindComponents<Kestrava::Node>()) n->Activate();
    }
    static std::string Camp(const std::string& name, const std::string& events, bool enabled = true) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "Node", "startEnabled": )" +
               (enabled ? "true" : "false") + R"(}], "children": [)" + events + "]}";
    }
    static std::string Event(const std::string& name, const std::string& type, const std::string& fields = "") {
        return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + "\"" +
               (fields.empty() ? "" : ", " + fields) + "}]}";
    }
    Kestrava::Node* N(const std::string& name) { return eng().FindObject(name)->GetComponent<Kestrava::Node>(); }
    template <class T>
    T* E(const std::string& node, const std::string& event) {
        return dynamic_cast<T*>(N(node)->FindEvent(event));
    }

    // The texts of the message boxes open now, each closed.
    std::vector<std::string> CloseAlerts() {
        std::vector<std::string> texts;
        for (VoTech::AlertPopup* alert : eng().FindComponents<VoTech::AlertPopup>()) {
            texts.push_back(alert->message);
            engine::Destroy(alert->object());
        }
        return texts;
    }
    // Waits for a yes/no question and answers it once its buttons take taps: its text, empty when none came.
    std::string Answer(bool yes) {
        VoTech::VoSpriteButton* button = nullptr;
        std::string text;
        FramesUntil(
            [&] {
                auto questions = eng().FindComponents<VoTech::PromptPopup>();
                if (questions.empty()) return false;
                VoTech::PromptPopup* q = questions.front();
                text = q->message;
                button = dynamic_cast<VoTech::VoSpriteButton*>((yes ? q->yesButton : q->noButton).get());
                return button && q->isReady() && !q->isAppearing();
            },
            120);
        if (!button || !button->isInteractable()) return {};
        engine::Object* tapper = engine::Object::Create("Tapper");
        tapper->AddComponent<shelltest::TapInFrame>()->button = engine::Ref<VoTech::VoSpriteButton>(button);
        Frames(1);
        return text;
    }
    // Runs frames until a message box is open (at most 120): whether one came.
    bool AlertOpens() {
        return FramesUntil([&] { return !eng().FindComponents<VoTech::AlertPopup>().empty(); }, 120) >= 0;
    }
    static std::string Text(std::string_view id) { return VoTech::Localization::GetMessage(id); }

    TestStory* story = nullptr;
};

}  // namespace campaigntest
