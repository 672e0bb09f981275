// The second chapter's routines: the hero's road through the mages' school and its lands ("ChatH2"), and the
// side stories on the way ("ChatS2").
#include "campaign/story/story_rows.h"

namespace Kestrava {

namespace {

using namespace StoryRows;
using Attr = GameData::PlayerAttribute;

// A row gives its name, a flag (false throughout this chapter), the spoken lines, the effects
// applied before them and the effects applied after. Texts are looked up by a line's position in
// its row, so inserting, removing or moving a line shifts the text of those behind it.
std::vector<StoryRoutine> MakeSecondChapter() {
    std::vector<StoryRoutine> t;
    // The numbers are repeats: 3 + 1 + 2 + 1 + 1 makes eight lines, each with its own text. The
    // spell is given once the chat has closed.
    t.push_back({"ChatH2FirstMagic",
                 false,
                 Lines().R("librarian", 3).L(Hero).R("librarian", 2).L(Hero).R("librarian").all,
                 {},
                 {StoryRows::Spell("FireArrow")}});
    t.push_back({"ChatH2SchoolarBattle", false, Lines().R("schoolar", 2).all, {}, {}});
    // Six lines, then two of "Healer" join.
    t.push_back(
        {"ChatH2HealerJoin", false, Lines().R("healer").L(Hero).R("healer", 3).L(Hero).all, {}, {Join(2, "Healer")}});
    t.push_back({"ChatH2BlockpostBattle", false, Lines().R("guard").L(Hero).R("guard").L(Hero).all, {}, {}});
    // N() is a line without a portrait. The companions speak from the left, the hero's side, as
    // nobody faces them here.
    t.push_back({"ChatH2SecondMagic",
                 false,
                 Lines().N().L("archer").L(Hero, 2).L("peasant").L(Hero).all,
                 {},
                 {StoryRows::Spell("Speed")}});
    t.push_back({"ChatH2Pyromancers", false, Lines().R("schoolar2", 2).L(Hero).R("schoolar2", 2).all, {}, {}});
    t.push_back({"ChatH2FootmanJoin", false, Lines().R("footman", 3).L(Hero).all, {}, {Join(2, "Footman")}});
    t.push_back({"ChatH2GolemBattle", false, Lines().R("schoolar2", 2).all, {}, {}});
    t.push_back({"ChatH2GuardSeekYou", false, Lines().R("guard").L(Hero).all, {}, {}});
    t.push_back({"ChatH2ThirdMagic", false, Lines().N().L(Hero).all, {}, {StoryRows::Spell("Armor")}});
    t.push_back({"ChatH2FireGolemBattle", false, Lines().R("golem_fire").R("schoolar2").all, {}, {}});
    t.push_back({"ChatH2BossBegin", false, Lines().R("mage").L(Hero).R("mage").L(Hero).R("mage").all, {}, {}});
    // The achievement stands in the first effect list, so it is reported before the first of the
    // eight lines and does not depend on the talk being finished.
    t.push_back({"ChatH2BossEnd",
                 false,
                 Lines().R("mage", 3).L(Hero).R("mage", 2).L(Hero, 2).all,
                 {Achievement("arakin_dead")},
                 {}});
    t.push_back({"ChatS2SchoolGuard", false, Lines().R("archer_vagabond").all, {}, {}});
    t.push_back({"ChatS2HealerShop", false, Lines().R("healer", 2).all, {}, {}});
    t.push_back({"ChatS2PeasantsInSearch", false, Lines().R("schoolar").R("peon").R("schoolar").all, {}, {}});
    t.push_back({"ChatS2SellerInDeep", false, Lines().R("smith", 2).all, {}, {}});
    // Both speakers stand on the right, so each change of speaker needs its own call; the five
    // calls make five lines.
    t.push_back({"ChatS2TreasureHunters",
                 false,
                 Lines().R("bandit").R("schoolar").R("bandit").R("schoolar").R("bandit").all,
                 {},
                 {}});
    // The bonus raises the attribute by 1. Its picture is named separately, so the two must be
    // kept in step by hand.
    t.push_back({"ChatS2KnowledgeGet",
                 false,
                 Lines().L("healer", 2).L(Hero).all,
                 {},
                 {Bonus(Attr::Knowledge, "altar_knowledge")}});
    t.push_back({"ChatS2Wolfs", false, Lines().R("wolf_young").L(Hero).all, {}, {}});
    t.push_back({"ChatS2SellerWithWolves", false, Lines().R("peasant").R("archer").R("scout").all, {}, {}});
    t.push_back({"ChatS2SchoolarSiege", false, Lines().R("smith", 2).all, {}, {}});
    t.push_back({"ChatS2FootmanCamp", false, Lines().R("footman", 2).all, {}, {}});
    t.push_back({"ChatS2WanderingGolems", false, Lines().R("golem").L(Hero).all, {}, {}});
    t.push_back({"ChatS2AfterGolemShop", false, Lines().R("scout", 2).all, {}, {}});
    t.push_back({"ChatS2AltarPowerDefender", false, Lines().R("schoolar", 3).all, {}, {}});
    // The attribute raised is Attack, whatever the row's name suggests.
    t.push_back({"ChatS2AltarPowerGet", false, Lines().L(Hero).all, {}, {Bonus(Attr::Attack, "altar_attack")}});
    t.push_back({"ChatS2GoodSwordForgers", false, Lines().R("smith", 2).all, {}, {}});
    t.push_back({"ChatS2EnvyMercenary", false, Lines().R("mercenary", 3).all, {}, {}});
    t.push_back({"ChatS2SwordInStone", false, Lines().L(Hero, 2).all, {}, {Item("WeaponSandSword")}});
    return t;
}

}  // namespace

std::span<const StoryRoutine> SecondChapter() {
    // Built on the first call and never changed afterwards. A playing routine keeps a pointer to
    // its row across frames, so the rows must stay where they are.
    static const std::vector<StoryRoutine> table = MakeSecondChapter();
    return table;
}

}  // namespace Kestrava
