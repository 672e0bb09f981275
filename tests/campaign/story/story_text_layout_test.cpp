// Every line of the story fits the map's dialogue box in English and in Russian: each line of every chapter,
// written whole into the speech bubble (or the narration strip) it is shown in, lies inside its bubble and
// clear of the portrait, by the layout check.
#include <gtest/gtest.h>

#include "campaign/story/story_table.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "shell/chat/chat_message.h"
#include "tests/campaign/window_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/label_text.h"

namespace campaigntest {
namespace {

class StoryTextLayoutTest : public WindowTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The faults of one line shown whole in a message made from `prefab`.
    template <class Message, class Configure>
    std::vector<std::string> FaultsOf(const std::string& prefab, Configure configure) {
        engine::Object* made = eng().Instantiate(prefab, engine::Vec3{0, 0, 34});
        auto* message = made ? made->GetComponent<Message>() : nullptr;
        if (!message) return {"no message made from " + prefab};
        configure(*message);
        VoTech::SetLabelText(message->text.get(), message->content);
        Frames(1);
        std::vector<std::string> faults =
            layouttest::LayoutCheck(layouttest::ViewOf(*camera())).Faults({made}, *camera());
        engine::Destroy(made);
        Frames(1);
        return faults;
    }
};

TEST_P(StoryTextLayoutTest, EveryLineFitsItsBubble) {
    UseLayout(GetParam());
    int lines = 0;
    for (const Kestrava::StoryRoutine* row : Kestrava::AllStoryRoutines())
        for (std::size_t n = 1; n <= row->lines.size(); ++n) {
            const Kestrava::StoryLine& line = row->lines[n - 1];
            const std::string key = Kestrava::LineKey(*row, n);
            const std::string text = VoTech::Localization::GetMessage(key);
            std::vector<std::string> faults;
            if (line.kind == Kestrava::StoryLineKind::Narration)
                faults = FaultsOf<Kestrava::ChatMessageEmpty>(
                    "Tome 1/Prefabs/MapChatMessageEmpty",
                    [&](Kestrava::ChatMessageEmpty& m) { m.Configure(text, 0, 1); });
            else
                faults =
                    FaultsOf<Kestrava::ChatMessage>("Tome 1/Prefabs/MapChatMessage", [&](Kestrava::ChatMessage& m) {
                        m.Configure(text, Kestrava::PortraitSprite(line.portrait),
                                    line.kind == Kestrava::StoryLineKind::Left, 0);
                    });
            ++lines;
            for (const std::string& fault : faults) ADD_FAILURE() << key << " \"" << text << "\": " << fault;
        }
    EXPECT_EQ(lines, 260);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryTextLayoutTest,
                         ::testing::Values(LayoutCase{1366, 768, engine::SystemLanguage::English},
                                           LayoutCase{1366, 768, engine::SystemLanguage::Russian}),
                         LayoutName);

}  // namespace
}  // namespace campaigntest
