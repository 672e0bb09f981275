// ArenaFinishScreen: the end of an arena run (scene "arena_finish"), whether it was won, lost in battle or left
// in the lobby. As it opens it reports the run's score to the game service's leaderboard "arena" while the
// player is signed in, shows the rank the run reached (the waves won; the top rank for the tenth) and stores
// the next run's gold bonus, keeps a new best score, lays out the record table (the best score before this
// run among the three rivals) and ends the run. Once the curtain is gone it asks the player to sign in (on
// screen the first time ever, silently afterwards) and counts the score up while the rank beside it steps up
// and the next run's gold grows; when the count passes the old record, the player's new record cross-fades
// over its line of the table. Its buttons lead back to the main menu, open the volume settings and sign in.
// The rules are in arena_finish_rules.h.
//
//
// ArenaRecordLine: one line of the table. Fields "number", "title", "score" (VoTextMesh),
// "opacityController"; isMyRecord tells the player's line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arena/screens/arena_screen_parts.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class ParticleReference;
class VoBackgroundArea;
class VoButtonBase;
class VoOpacityController;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class ArenaRecordLine final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    // Shows "<number>. <text>" and the value.
    void Show(const std::string& text, std::int32_t value);

    std::int32_t number = 0;
    engine::Ref<VoTech::VoTextMesh> title;
    engine::Ref<VoTech::VoTextMesh> score;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    bool isMyRecord = false;
};

class ArenaFinishScreen final : public engine::Component {
public:
    static constexpr std::string_view sceneName = "arena_finish";
    static constexpr float PopupZ = 10;

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;

    void OnExitTap();
    void OnSettingsTap();
    void OnAchievementAuthenticateTap();
    void OnAchievementAuthenticated(bool success);

    // The lines of the record table, in order, and the one a new record takes over (none when there is none
    // or it has been taken over).
    const std::vector<engine::Ref<ArenaRecordLine>>& lines() const { return lines_; }
    ArenaRecordLine* chosenLine() const { return chosen_.get(); }
    // The score counted up to the run's and the rank shown reached the run's.
    bool isCounted() const { return counted_; }

    engine::Ref<VoTech::VoBackgroundArea> background;
    engine::Ref<VoTech::VoButtonBase> settingsButton;
    engine::Ref<VoTech::VoButtonBase> socialButton;
    engine::Ref<VoTech::VoButtonBase> exitButton;
    engine::Template volumePopup;
    std::vector<std::string> ranks;
    engine::Ref<VoTech::VoSprite> rankImage;
    engine::Ref<VoTech::VoTextMesh> rankTitle;
    engine::Ref<VoTech::VoTextMesh> rankNumber;
    engine::Ref<VoTech::VoTextMesh> scoreText;
    engine::Ref<VoTech::VoTextMesh> nextGoldText;
    engine::Ref<VoTech::VoOpacityController> nextGoldOpacity;
    engine::Ref<engine::Object> nextGoldCoin;
    engine::Ref<engine::Object> record;
    float recordOffset = 60;
    engine::Template recordLine;
    engine::Template yourRecordLine;
    engine::Ref<VoTech::ParticleReference> finishParticles;
    engine::Ref<VoTech::VoOpacityController> screenshotOpacity;
    std::vector<std::string> preloadSpriteBundles;

private:
    engine::Routine Open();
    engine::Routine CountUp(std::int32_t rank, std::int32_t score, std::int32_t oldRecord);
    engine::Routine NewRecord(std::int32_t score);
    // The rank's icon and number (its title too when `withTitle`), and the gold it leaves the next run.
    void ShowRank(std::int32_t rank, bool withTitle);
    void ShowNextGold(std::int32_t gold);
    void BuildRecordTable(std::int32_t oldRecord);
    ArenaRecordLine* MakeLine(const engine::Template& prototype, float y);
    void Leave();

    std::int32_t score_ = 0;
    std::vector<engine::Ref<ArenaRecordLine>> lines_;
    engine::Ref<ArenaRecordLine> chosen_;
    ArenaScreenParts::SignInButton signIn_;
    bool newRecordStarted_ = false;
    bool counted_ = false;
    bool leaving_ = false;
};

}  // namespace Kestrava
