// The third and last chapter's routines: the hero's road north through the snow to the guardian of the pass
// ("ChatH3"), and the side stories on the way ("ChatS3"). The factory's blast unlocks the gate by switching
// off the gate's notice, and the guardian's fall ends the game.
#include "campaign/story/story_rows.h"

namespace Kestrava {

namespace {

using namespace StoryRows;
using Attr = GameData::PlayerAttribute;

// The notice that keeps the locked gate shut until the factory blows up.
StoryEffect GateOpens() {
    // This effect needs two names, the node and the event on it, and the runner passes both to the
    // stage. If they match nothing on the map, an error is logged and the story goes on with the
    // gate still shut.
    StoryEffect gate{E::EventOff, "30_10_3"};
    gate.event = "Info";
    return gate;
}

// The order of the rows carries no state from one to the next; what matters is the order inside a
// row, where the effects of the last list wait for the chat to close.
std::vector<StoryRoutine> MakeThirdChapter() {
    std::vector<StoryRoutine> t;
    // The count comes first and the kind second: four of "Arbalester" join after the two lines.
    t.push_back({"ChatH3ArbalesterJoin", false, Lines().R("arbalester", 2).all, {}, {Join(4, "Arbalester")}});
    // Five lines, with the wolf alone on the right, facing the party on the left.
    t.push_back({"ChatH3WinterWolves",
                 false,
                 Lines().L("arbalester").L(Hero).L("arbalester").R("wolf_snow").L("peasant").all,
                 {},
                 {}});
    t.push_back({"ChatH3GuardStopsYou", false, Lines().R("guard").L(Hero).all, {}, {}});
    t.push_back({"ChatH3FourthMagicInspiration",
                 false,
                 Lines().L(Hero).L("peasant").all,
                 {},
                 {StoryRows::Spell("Inspiration")}});
    t.push_back({"ChatH3AssasinsMeetsYou", false, Lines().R("assasin").L(Hero).R("assasin", 2).all, {}, {}});
    t.push_back({"ChatH3WolvesLeadersOnGuard", false, Lines().R("archer_bandit", 2).all, {}, {}});
    // The portrait and the kind that joins are separate names: "knight" speaks the three lines,
    // and three of "Paladin" join.
    t.push_back({"ChatH3KinghtJoin", false, Lines().R("knight", 3).all, {}, {Join(3, "Paladin")}});
    t.push_back({"ChatH3MercenaryRevenge", false, Lines().R("mercenary", 2).L(Hero).all, {}, {}});
    t.push_back({"ChatH3FrozenGolems", false, Lines().R("golem_snow").L(Hero).all, {}, {}});
    t.push_back({"ChatH3GateGuard", false, Lines().R("guard").L(Hero).all, {}, {}});
    t.push_back({"ChatH3GateLocked", false, Lines().L(Hero).all, {}, {}});
    t.push_back({"ChatH3AssasinsBeforeFactory", false, Lines().R("assasin", 2).L(Hero).all, {}, {}});
    // The gate's event is switched off after the sixth line (2 + 1 + 1 + 1 + 1), so the notice
    // stays in force while the talk runs.
    t.push_back(
        {"ChatH3FactoryBoom", false, Lines().R("peon", 2).L(Hero).R("peon").L(Hero).R("peon").all, {}, {GateOpens()}});
    t.push_back({"ChatH3SigurdIntro", false, Lines().R("guardian_snow", 3).L("peasant").L(Hero).all, {}, {}});
    // With no lines, no chat is opened at all. The one effect completes the book at once and opens
    // no window, so this row runs from start to end without waiting.
    t.push_back({"ChatH3SigurdOutro", false, {}, {{E::GameCompleted}}, {}});
    t.push_back({"ChatS3GolemsDefendsSpiritAltar", false, Lines().R("golem").L(Hero).all, {}, {}});
    // One of three rows in this chapter that raise Spirit; each adds 1, so a hero who plays all
    // three gains 3.
    t.push_back(
        {"ChatS3SpiritAltarAfterGolems", false, Lines().L(Hero).all, {}, {Bonus(Attr::Spirit, "altar_spirit")}});
    t.push_back({"ChatS3BanditsSeeksArbalesters", false, Lines().R("archer_bandit", 2).all, {}, {}});
    t.push_back({"ChatS3ArbalestersCamp", false, Lines().R("arbalester").L(Hero).R("arbalester").all, {}, {}});
    t.push_back({"ChatS3SmithCollector", false, Lines().R("smith").L(Hero).R("smith").all, {}, {}});
    // The 500 gold is added and saved before its reward window shows.
    t.push_back({"ChatS3SmithTreasure", false, Lines().L(Hero).L("archer").all, {}, {Gold(500)}});
    t.push_back({"ChatS3PeonsWithWolves", false, Lines().R("peon").L(Hero).R("smith").L(Hero).all, {}, {}});
    t.push_back({"ChatS3ShopWithOldMan", false, Lines().R("smith").L(Hero).R("smith").all, {}, {}});
    t.push_back({"ChatS3FireGolemBeforeDefence", false, Lines().R("golem_fire").L(Hero).all, {}, {}});
    // Shares its picture with the other Spirit altars, but it is a row of its own, so its texts
    // are looked up separately.
    t.push_back({"ChatS3FireGolemAltarDefence", false, Lines().L(Hero).all, {}, {Bonus(Attr::Spirit, "altar_spirit")}});
    t.push_back({"ChatS3SchoolarInSnow", false, Lines().R("schoolar").R("archer_bandit").R("schoolar").all, {}, {}});
    t.push_back(
        {"ChatS3AltarKnowledgeInSnow", false, Lines().L(Hero).all, {}, {Bonus(Attr::Knowledge, "altar_knowledge")}});
    t.push_back({"ChatS3PyromansSeeksSlaves", false, Lines().R("schoolar2", 2).all, {}, {}});
    // Four lines, all from the right: one, one, then two in a row by the first speaker.
    t.push_back({"ChatS3FootmanAndHealer", false, Lines().R("footman").R("healer").R("footman", 2).all, {}, {}});
    t.push_back({"ChatS3BanditsBeforeKnights", false, Lines().R("bandit", 3).all, {}, {}});
    t.push_back({"ChatS3KnightsCamp", false, Lines().R("knight").L(Hero).R("knight", 2).all, {}, {}});
    t.push_back({"ChatS3GolemsBeforeFireRain", false, Lines().R("golem").all, {}, {}});
    t.push_back({"ChatS3MagesBeforeFireRain", false, Lines().R("mage").L(Hero).R("mage").all, {}, {}});
    // The spell comes after both lines, and its own text is numbered apart from theirs.
    t.push_back({"ChatS3FifthMagic", false, Lines().L(Hero).L("peasant").all, {}, {StoryRows::Spell("FireRain")}});
    t.push_back({"ChatS3WolvesBeforeSpiritAltar", false, Lines().R("bandit").all, {}, {}});
    // The hero speaks from the right here, facing the altar on the left.
    t.push_back(
        {"ChatS3SpiritAltarOnWolvesPath", false, Lines().R(Hero).all, {}, {Bonus(Attr::Spirit, "altar_spirit")}});
    t.push_back({"ChatS3ArchersVagabondsBeforeLastShop", false, Lines().R("archer_vagabond").R("peon").all, {}, {}});
    t.push_back({"ChatS3LastShop", false, Lines().R("smith").L(Hero).all, {}, {}});
    return t;
}

}  // namespace

std::span<const StoryRoutine> ThirdChapter() {
    // Function-local, so the table is built when first asked for and then lives until the program
    // ends; the returned span and the rows it points to stay valid that long.
    static const std::vector<StoryRoutine> table = MakeThirdChapter();
    return table;
}

}  // namespace Kestrava
