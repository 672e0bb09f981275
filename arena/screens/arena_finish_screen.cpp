/*
 * Shows how an arena run ended, then lets the session go. Open takes the score, rank and old
 * record, saves the next run's bonus and any new record, builds the table, and stops the session
 * before its first yield; what follows works from members and passed values. Once the curtain is
 * gone, CountUp raises the score and rank frame by frame and starts NewRecord beside it when the
 * old record is passed. The table hands its chosen line to that cross-fade through `chosen_`,
 * while `leaving_` guards against a second exit.
 */
#include "arena/screens/arena_finish_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "arena/screens/arena_finish_rules.h"
#include "arena/screens/arena_lobby_rules.h"
#include "arena/screens/arena_screen_parts.h"
#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievement_manager.h"
#include "model/books/products_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/arena_session.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/quads/background_area.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "render/textures/texture_manager.h"
#include "shell/loader.h"
#include "shell/menu_background.h"

namespace Kestrava {

namespace {

using GameData::ArenaSession;
using VoTech::Localization;
namespace Finish = Arena::Finish;

using engine::FrameTime;

// Labels are optional: an empty reference is passed over, so callers needn't check.
void SetText(const engine::Ref<VoTech::VoTextMesh>& label, const std::string& text) {
    if (VoTech::VoTextMesh* l = label.get()) l->SetText(text);
}

void SetFinishOpacity(VoTech::VoOpacityController* controller, float value) {
    if (controller) controller->SetOpacity(value);
}

}  // namespace

// A line of the record table.

void ArenaRecordLine::Fields(engine::FieldSet& f) {
    f("number", number)("title", title)("score", score)("opacityController", opacityController);
}

void ArenaRecordLine::Show(const std::string& text, std::int32_t value) {
    // `number` has to be set before this call, as it becomes part of the text: number 2 and the
    // text "Name" give "2. Name".
    SetText(title, std::to_string(number) + ". " + text);
    SetText(score, std::to_string(value));
}

// The screen.

void ArenaFinishScreen::Fields(engine::FieldSet& f) {
    f("background", background)("settingsButton", settingsButton)("socialButton", socialButton)(
        "exitButton", exitButton)("volumePopup", volumePopup)("ranks", ranks)("rankImage", rankImage)(
        "rankTitle", rankTitle)("rankNumber", rankNumber)("scoreText", scoreText)("nextGoldText", nextGoldText)(
        "nextGoldOpacity", nextGoldOpacity)("nextGoldCoin", nextGoldCoin)("record", record)(
        "recordOffset", recordOffset)("recordLine", recordLine)("yourRecordLine", yourRecordLine)(
        "finishParticles", finishParticles)("screenshotOpacity", screenshotOpacity)("preloadSpriteBundles",
                                                                                    preloadSpriteBundles);
}

void ArenaFinishScreen::Start() { StartRoutine(Open(), "Open"); }

void ArenaFinishScreen::OnDestroy() {
    signIn_.Disconnect();
    // Open and Leave stop the session too; this call covers a screen destroyed before either of
    // them did.
    ArenaSession::Stop(true);
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

engine::Routine ArenaFinishScreen::Open() {
    ArenaSession* session = ArenaSession::Current();
    if (!session) {
        engine::Log::Warning("arena: the finish screen opened without a run; back to the main menu");
        // Set before the load, so a call to Leave can't start a second one.
        leaving_ = true;
        GameData::ProductsManager::LoadLevel(Arena::Lobby::MainMenuScene);
        co_return;
    }
    for (const std::string& path : preloadSpriteBundles)
        if (const auto bundle = VoTech::VoSpriteBundle::LoadPath(path)) bundle->Preload();
    if (VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current())
        sound->PlayMusic(GameData::ProductsManager::CurrentProduct().MusicTheme, true);
    FitMenuBackground(background.get());
    // Held as a reference because it is used again after several yields, when the loader may
    // already be gone.
    const engine::Ref<Loader> curtain(Loader::FinishLoading());

    ArenaScreenParts::WireTap(settingsButton, this, &ArenaFinishScreen::OnSettingsTap);
    // Copied into a member because the sign-in answer can arrive after the session has been
    // stopped.
    score_ = session->Score();
    signIn_.Wire(socialButton, this, &ArenaFinishScreen::OnAchievementAuthenticateTap,
                 &ArenaFinishScreen::OnAchievementAuthenticated);
    // This covers a player who is already signed in. One who signs in later has the score reported
    // by OnAchievementAuthenticated.
    if (Finish::ReportsScore(score_, AchievementManager::IsAuthenticated()))
        AchievementManager::ReportScore(Finish::LeaderboardName, score_);
    if (VoTech::VoButtonBase* exit = exitButton.get()) {
        const engine::Ref<ArenaFinishScreen> self(this);
        // The handler already on the button is moved into the new one and runs first. The screen
        // is looked up through a reference afterwards, since it may be gone when the tap comes or
        // once that handler has run.
        exit->TapHandler = [self, authored = std::move(exit->TapHandler)](VoTech::VoButtonBase* tapped) {
            if (authored) authored(tapped);
            if (ArenaFinishScreen* screen = self.get()) screen->OnExitTap();
        };
    }

    const bool won = session->State() == GameData::ArenaSessionState::Won;
    // The wave index counts from 0, so it equals the number of waves won before it: a run lost in
    // its third wave has index 2 and ends at rank 2, worth a bonus of 100.
    const std::int32_t rank = Finish::RankOf(won, session->Wave());
    ArenaSession::SetGoldBonus(Finish::GoldBonusFor(rank));
    // Just the opacity changes: ShowNextGold still writes the text, which stays unseen because a
    // rank of 0 leaves no gold.
    if (rank == 0) SetFinishOpacity(nextGoldOpacity.get(), 0);
    engine::Log::Info("arena: the run ends " + std::string(won ? "won" : "lost") + " at rank " + std::to_string(rank) +
                      " with the score " + std::to_string(score_));

    // What shows before the count: the first rank's icon, the word alone, the run's title, nothing counted.
    ShowRank(0, false);
    SetText(rankTitle,
            Localization::GetMessageFormat("Arena.FinishTitle", std::to_string(rank), std::to_string(Finish::TopRank)));
    // Done before the first ShowNextGold, which sets the text and at once reads its bounds to
    // place the coin.
    if (VoTech::VoTextMesh* gold = nextGoldText.get()) gold->Initialize();
    ShowNextGold(0);
    SetText(scoreText, Localization::GetMessageFormat("Arena.Score", "0"));

    // Read before the new record is stored. The table and the count-up must compare with the old
    // value; against the new one the shown score could never be greater, and no cross-fade would
    // start.
    const std::int32_t oldRecord = ArenaSession::Record();
    if (score_ > oldRecord) ArenaSession::SetRecord(score_);
    BuildRecordTable(oldRecord);
    // Everything needed from the run has been taken by now. `session` must not be used below this
    // line.
    ArenaSession::Stop(true);

    co_yield engine::NextFrame{};
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->UnloadUnusedTextures();
    while (ArenaScreenParts::StillLoading()) co_yield engine::NextFrame{};
    // Waits for the curtain to finish hiding, so the count-up doesn't play out behind it.
    if (Loader* loader = curtain.get()) co_yield loader->Hide();

    if (score_ < 1) {
        // Nothing to count: the rank and the gold it leaves the next run show at once, as they are.
        if (rank > 0) ShowRank(rank, true);
        ShowNextGold(Finish::GoldBonusFor(rank));
        counted_ = true;
        co_return;
    }
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    // Without stored preferences the request counts as the first one, and the fact that it was
    // made can't be kept.
    const bool requestedBefore = prefs && prefs->GetInt(Finish::AuthenticateRequestedKey, 0) != 0;
    switch (Finish::SignInRequest(score_, AchievementManager::IsAuthenticated(), requestedBefore)) {
        case Finish::SignIn::None: break;
        case Finish::SignIn::Silent: AchievementManager::Authenticate(true); break;
        case Finish::SignIn::Interactive:
            AchievementManager::Authenticate(false);
            if (prefs) {
                // Stored on asking, whatever the player answers, so later runs ask silently.
                prefs->SetInt(Finish::AuthenticateRequestedKey, 1);
                prefs->Save();
            }
            break;
    }
    // The old record is handed over because the stored one may already hold this run's score. Open
    // ends here and doesn't wait for the count.
    StartRoutine(CountUp(rank, score_, oldRecord), "CountUp");
}

void ArenaFinishScreen::ShowRank(std::int32_t rank, bool withTitle) {
    // The rank is the index into `ranks`, so the list is read at 0 to 10. When it is shorter or
    // the kind isn't found, the picture and title stay as they were, and just the number below is
    // updated.
    const std::size_t index = static_cast<std::size_t>(std::clamp(rank, 0, Finish::TopRank));
    const GameData::CreatureMetadata* kind =
        index < ranks.size() ? GameData::CreatureMetadata::Find(ranks[index]) : nullptr;
    if (VoTech::VoSprite* image = rankImage.get(); image && kind)
        image->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(kind->iconSpriteBundle), kind->iconSprite);
    if (withTitle && kind) SetText(rankTitle, kind->title());
    std::string number = Localization::GetMessage("Arena.Rank");
    if (const std::optional<std::int32_t> n = Finish::RankNumber(rank)) number += " " + std::to_string(*n);
    SetText(rankNumber, number);
}

void ArenaFinishScreen::ShowNextGold(std::int32_t gold) {
    VoTech::VoTextMesh* label = nextGoldText.get();
    if (!label) return;
    label->SetText(Localization::GetMessageFormat("Arena.NextGold", std::to_string(gold)));
    // The bounds are read after the text is set, because the coin sits at the text's right edge
    // and moves as the amount gets wider.
    const engine::TextMesh* mesh = label->object()->GetComponent<engine::TextMesh>();
    if (engine::Object* coin = nextGoldCoin.get(); coin && mesh)
        coin->transform().SetLocalPosition({mesh->textBounds().max().x, 0, 0});
}

// Makes one line under the record object at height `y`. It returns null when the parent or
// template is missing, or when the made object has no line component; that object is destroyed
// first, so nothing stray stays on screen.
ArenaRecordLine* ArenaFinishScreen::MakeLine(const engine::Template& prototype, float y) {
    engine::Object* parent = record.get();
    if (!parent || prototype.empty()) return nullptr;
    engine::Object* made = engine::Engine::current().Instantiate(prototype, engine::Vec3{0, 0, 0}, parent);
    ArenaRecordLine* line = made ? made->GetComponent<ArenaRecordLine>() : nullptr;
    if (!line) {
        engine::Log::Error("arena: the finish screen's record line template holds no record line");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    const engine::Vec3 at = parent->transform().position();
    // `y` is a world height, as the caller starts from the parent's world position; the other two
    // coordinates are the parent's own.
    made->transform().SetPosition({at.x, y, at.z});
    // Links the line's opacity to the screen's shared controller, as NewRecord does for the line
    // it makes.
    if (VoTech::VoOpacityController* fade = line->opacityController.get()) fade->opacityController = screenshotOpacity;
    return line;
}

void ArenaFinishScreen::BuildRecordTable(std::int32_t oldRecord) {
    const Finish::RecordTable table = Finish::BuildRecordTable(oldRecord, score_);
    float y = record ? record->transform().position().y : 0;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const Finish::RecordLine& row = table.lines[i];
        // Moved down before the line is made, so the first line already sits one offset below the
        // record object: from 10 with an offset of 2, the lines stand at 8, 6 and 4.
        y -= recordOffset;
        ArenaRecordLine* line = MakeLine(recordLine, y);
        // All lines share one template, so a failure ends the table instead of being logged again
        // for each row. `chosen_` may then stay empty, and NewRecord ends at once.
        if (!line) return;
        // The number goes in before Show, which puts it into the title. The line is made active
        // after its texts are set.
        line->number = row.number;
        line->isMyRecord = row.mine;
        if (row.mine) line->Show(Localization::GetMessage("Arena.YourRecord"), row.value);
        else if (!row.templateTexts) line->Show(Localization::GetMessage(row.title), row.value);
        line->object()->SetActive(true);
        lines_.emplace_back(line);
        // Kept for NewRecord, which finds here the line to fade out.
        if (table.chosen == i) chosen_ = engine::Ref<ArenaRecordLine>(line);
    }
}

// The lambdas refer to this routine's parameters and locals. These live in the coroutine's frame
// and last across yields, but the lambdas must not be kept after the routine ends.
engine::Routine ArenaFinishScreen::CountUp(std::int32_t rank, std::int32_t score, std::int32_t oldRecord) {
    const float total = Finish::CountUpDuration(rank);
    std::int32_t shownRank = 0;
    const auto showScore = [this](std::int32_t value) {
        SetText(scoreText, Localization::GetMessageFormat("Arena.Score", std::to_string(value)));
    };
    const auto checkRecord = [&](std::int32_t shown) {
        // Called on every frame, but the flag lets the cross-fade start once. The new line gets
        // the final score, not the value shown at that moment.
        if (!newRecordStarted_ && Finish::StartsNewRecord(shown, oldRecord)) {
            newRecordStarted_ = true;
            StartRoutine(NewRecord(score), "NewRecord");
        }
    };
    const auto reachRank = [&](std::int32_t r, bool withTitle) {
        shownRank = r;
        ShowRank(r, withTitle);
        ShowNextGold(Finish::GoldBonusFor(r));
        // The particles play just for the final rank. A run of rank 0 doesn't get here, since
        // steps are taken upwards from 0.
        if (r == rank)
            if (VoTech::ParticleReference* stars = finishParticles.get()) stars->Play();
    };
    // The time is added after the yield returns, so each step uses the length of the frame it
    // draws. A run of rank 2 counts for 1.05 seconds.
    for (float t = 0; t < total; t += FrameTime()) {
        const Finish::CountUp at = Finish::CountUpAt(t, rank, score);
        showScore(at.score);
        checkRecord(at.score);
        // A long frame can pass several ranks at once; the highest one reached is then shown and
        // those between are skipped.
        if (at.rank > shownRank) reachRank(at.rank, false);
        co_yield engine::NextFrame{};
    }
    // The loop stops before the full time is shown, so the exact score is set here, the record is
    // checked against it, and a final rank that the frames jumped over is still reached.
    showScore(score);
    checkRecord(score);
    if (shownRank < rank) reachRank(rank, true);
    counted_ = true;
}

engine::Routine ArenaFinishScreen::NewRecord(std::int32_t score) {
    // Copied because `chosen_` is cleared at the end, while the old line is needed until then.
    const engine::Ref<ArenaRecordLine> old = chosen_;
    ArenaRecordLine* replaced = old.get();
    if (!replaced) co_return;
    engine::Object* parent = record.get();
    engine::Object* made = parent && !yourRecordLine.empty()
                               ? engine::Engine::current().Instantiate(yourRecordLine, engine::Vec3{0, 0, 0}, parent)
                               : nullptr;
    ArenaRecordLine* line = made ? made->GetComponent<ArenaRecordLine>() : nullptr;
    if (!line) {
        engine::Log::Error("arena: the finish screen's own record line template holds no record line");
        if (made) engine::Destroy(made);
        co_return;
    }
    const engine::Vec3 at = replaced->object()->transform().position();
    // The small shift in depth keeps the two lines from lying at the same depth while both are
    // visible.
    made->transform().SetPosition({at.x, at.y, at.z - 0.1f});
    VoTech::VoOpacityController* fadeIn = line->opacityController.get();
    if (fadeIn) {
        fadeIn->opacityController = screenshotOpacity;
        // Made fully transparent before it is activated, so the line doesn't flash at full opacity
        // before the fade begins.
        fadeIn->SetOpacity(0);
    }
    line->isMyRecord = true;
    line->number = replaced->number;
    line->Show(Localization::GetMessage("Arena.YourRecord"), score);
    made->SetActive(true);
    // Both lines are looked up through references on each frame, since either may be destroyed
    // during a yield.
    const engine::Ref<ArenaRecordLine> incoming(line);
    // The end is tested after the opacities are set, so the last pass leaves exactly 1 and 0. A
    // quarter of a second in, both stand at 0.5.
    for (float t = 0;; t += FrameTime()) {
        const Finish::CrossFade fade = Finish::CrossFadeAt(t);
        if (ArenaRecordLine* in = incoming.get()) SetFinishOpacity(in->opacityController.get(), fade.incoming);
        if (ArenaRecordLine* out = old.get()) SetFinishOpacity(out->opacityController.get(), fade.outgoing);
        if (fade.done) break;
        co_yield engine::NextFrame{};
    }
    // The new line takes the old one's entry while the old object still exists, so the list isn't
    // left with a reference to a destroyed line.
    for (engine::Ref<ArenaRecordLine>& entry : lines_)
        if (entry == old) entry = incoming;
    chosen_ = {};
    if (ArenaRecordLine* out = old.get()) engine::Destroy(out->object());
}

void ArenaFinishScreen::OnExitTap() { Leave(); }

void ArenaFinishScreen::Leave() {
    if (leaving_) return;
    ArenaSession::Stop(true);
    // `leaving_` stays false when the load couldn't be started, so another tap can try again.
    leaving_ = Loader::LoadLevel(Arena::Lobby::MainMenuScene) != nullptr;
}

void ArenaFinishScreen::OnSettingsTap() {
    // The settings window doesn't open once the screen is on its way out.
    if (!leaving_) ArenaScreenParts::OpenVolumeWindow(volumePopup, PopupZ);
}

void ArenaFinishScreen::OnAchievementAuthenticateTap() { signIn_.Ask(); }

void ArenaFinishScreen::OnAchievementAuthenticated(bool success) {
    signIn_.Answered(success, PopupZ);
    // A score of 0 is not reported, the same rule as ReportsScore applies in Open.
    if (success && score_ > 0) AchievementManager::ReportScore(Finish::LeaderboardName, score_);
}

}  // namespace Kestrava
