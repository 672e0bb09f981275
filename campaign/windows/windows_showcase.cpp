/*
 * Gives the current save's hero something to show, then makes one window from its template and
 * keeps it on screen. Start furnishes the hero before the first Open, so the window opens on a
 * hero who already has her army, items and XP. Update calls Open again once the shown_ reference
 * has gone empty. Open gives up for good by emptying `window`, after which later calls return at
 * its first test instead of failing again on each update.
 */
#include "campaign/windows/windows_showcase.h"

#include <memory>

#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/level_up_popup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "ui/reward_popup.h"

namespace Kestrava {

void WindowsShowcase::Fields(engine::FieldSet& f) {
    f("window", window)("slot", slot)("levels", levels)("tutorials", tutorials)("rewardText", rewardText)(
        "rewardBundle", rewardBundle)("rewardSprite", rewardSprite)("rewardCaption", rewardCaption);
}

namespace {

// A hero who owns nothing gets stacks in her slots and beside them, and items of every slot, one of them new.
void Furnish(GameData::Player& hero, std::int32_t levels) {
    if (hero.AvailableArmy().empty()) {
        // The max below turns the Scout's 0 into 1, so a kind that is found adds at least one
        // creature. A kind the catalogue lacks is skipped.
        for (const auto& [kind, count] :
             {std::pair{"Peasant", 30}, std::pair{"Archer", 12}, std::pair{"Footman", 6}, std::pair{"Knight", 2},
              std::pair{"Healer", 4}, std::pair{"Scout", 0}, std::pair{"Orc", 5}})
            if (const auto* creature = GameData::CreatureMetadata::Find(kind))
                hero.AddCreatures(creature, std::max(count, 1));
    }
    if (hero.Items().empty()) {
        for (const char* name :
             {"WeaponDagger", "WeaponBow", "WeaponSandSword", "HelmStrawHat", "ArmorLeather", "BeltBandit"})
            if (const GameData::Item* item = GameData::Item::Find(name)) {
                auto entry = std::make_shared<GameData::PlayerItem>();
                entry->Item = item;
                entry->IsNew = std::string_view(name) == "WeaponBow";
                hero.Items().push_back(entry);
            }
        hero.SetEquippedItem(GameData::PlayerItemSlot::Weapon, GameData::Item::Find("WeaponDagger"));
        hero.AddXP(250);
    }
    if (levels > 0 && hero.ShouldLevelUp() < levels) {
        const auto table = hero.LevelTable();
        // At level 3 with `levels` 2 the row is 3 + 2 - 1 = 4; if that row asks for 900 XP and the
        // hero has 250, she is given 650. A row past the table's end gives nothing.
        const auto row = static_cast<std::size_t>(std::max(0, hero.level() + levels - 1));
        if (row < table.size()) hero.AddXP(table[row].XP - hero.xp());
    }
}

}  // namespace

void WindowsShowcase::Start() {
    if (GameData::Save* save = GameData::Save::Current()) {
        Furnish(save->Player(), levels);
        // This only turns tutorials off: a save that already has them disabled keeps them so when
        // `tutorials` is true.
        if (!tutorials) save->Progress().disableTutorial = true;
    }
    Open();
}

void WindowsShowcase::Update() {
    if (!shown_) Open();
}

void WindowsShowcase::Open() {
    if (window.empty()) return;
    engine::Object* o = engine::Engine::current().Instantiate(window, {0, 0, WindowZ});
    if (!o) {
        engine::Log::Error("windows showcase: the window's template makes nothing");
        window = {};
        return;
    }
    // A level-up window only while a level is owed.
    GameData::Save* save = GameData::Save::Current();
    // The window is made before this test because only the made object tells whether the template
    // holds a level-up window.
    if (o->GetComponent<Tome1::UI::LevelUpPopup>() && (!save || save->Player().ShouldLevelUp() <= 0)) {
        engine::Destroy(o);
        window = {};
        return;
    }
    // The slot and the reward's contents go in before SetActive, so the window is already filled
    // when it is activated.
    if (auto* items = o->GetComponent<HeroItemsPopup>()) items->slot = static_cast<GameData::PlayerItemSlot>(slot);
    if (auto* reward = o->GetComponent<VoTech::RewardPopup>()) {
        reward->SetText(VoTech::Localization::GetMessage(rewardText));
        reward->SetImage(rewardBundle, rewardSprite);
        reward->OffsetImageToCenter();
        reward->SetImageText(rewardCaption);
    }
    o->SetActive(true);
    shown_ = o;
}

}  // namespace Kestrava
