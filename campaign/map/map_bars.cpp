/*
 * Keeps the gold and experience displays in step with the current hero. Each bar listens to a
 * change signal of the hero and redraws from his present values, so a missed signal leaves no
 * lasting error. Without a hero the bars keep what they show.
 */
#include "campaign/map/map_bars.h"

#include "battle/result/end_popup_maths.h"
#include "model/data/tables.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"
#include "render/quads/cropped_sprite.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {
namespace {

GameData::Player* Hero() {
    GameData::Save* save = GameData::Save::Current();
    return save ? &save->Player() : nullptr;
}

}  // namespace

void WorldMapGoldBar::Fields(engine::FieldSet& f) { f("goldText", goldText); }

void WorldMapXPBar::Fields(engine::FieldSet& f) { f("levelText", levelText)("xpText", xpText)("xpFill", xpFill); }

void WorldMapGoldBar::Attach() {
    GameData::Player* hero = Hero();
    if (!hero) return;
    connection_ = hero->GoldChanged.Listen({this, &WorldMapGoldBar::OnGoldChanged});
}

void WorldMapGoldBar::Start() {
    if (started_) return;
    started_ = true;
    Attach();
    Show();
}

void WorldMapGoldBar::OnEnable() {
    // The first enabling comes before Start and is left to it. Later ones attach again, which also
    // retries when there was no hero before.
    if (started_ && !connection_.connected()) Attach();
}

void WorldMapGoldBar::Show() {
    const GameData::Player* hero = Hero();
    if (VoTech::VoTextMesh* text = goldText.get(); text && hero) text->SetText(std::to_string(hero->gold()));
}

XPBarText ComputeXPBar(int level, int xp, std::span<const GameData::LevelInfo> table, float width) {
    XPBarText out;
    out.level = std::to_string(level);
    // The row at index `level` holds the next threshold. At level 3 with 250 experience and 400 in
    // table[3] the text is "250/400"; with only three rows it is "250/250".
    const bool hasNext = level >= 0 && static_cast<std::size_t>(level) < table.size();
    out.xp = std::to_string(xp) + "/" + std::to_string(hasNext ? table[static_cast<std::size_t>(level)].XP : xp);
    out.rightCrop = ExperienceBar::Compute(level, xp, table, 0, width).endCrop;
    return out;
}

void WorldMapXPBar::OnEnable() {
    GameData::Player* hero = Hero();
    if (!hero) return;
    connection_ = hero->XPChanged.Listen({this, &WorldMapXPBar::OnXPChanged});
}

void WorldMapXPBar::Refresh() {
    const GameData::Player* hero = Hero();
    if (!hero) return;
    VoTech::VoCroppedSprite* fill = xpFill.get();
    // Without a fill sprite the width is 0 and the two texts are still set.
    const float width = fill ? fill->GetSpriteArea().width : 0.0f;
    const XPBarText bar = ComputeXPBar(hero->level(), hero->xp(), hero->LevelTable(), width);
    if (VoTech::VoTextMesh* t = levelText.get()) t->SetText(bar.level);
    if (VoTech::VoTextMesh* t = xpText.get()) t->SetText(bar.xp);
    if (fill) {
        fill->crop.right = bar.rightCrop;
        fill->UpdateCrop();
    }
}

}  // namespace Kestrava
