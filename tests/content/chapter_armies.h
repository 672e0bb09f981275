// The campaign's battles chapter by chapter, in the order the story brings the hero to them, each with the
// army he leads there, the level he has reached by then and the grade of the danger table the battle is meant
// to have against that army (0 the easiest, the table's last the boss's). The content checks rate every
// mission and every map battle event that loads it by these rows, and follow the hero's level through them.
#pragma once

#include <span>
#include <vector>

#include "tests/content/mission_power.h"

namespace contenttest {

struct ChapterBattle {
    const char* scene;  // the mission scene; the map's battle events load it without the "b1_" in front
    const std::vector<Stack>* hero;
    int level;
    int row;
    bool side = false;  // a side battle, off the chapter's main road
};

// The first chapter: the seven peasants of the village, one more after the first wolves, the five archers,
// the three scouts after the robbers' ambush, then what the shops sell (archers, peasants, scouts) on the
// way to the forest and beyond it.
inline const std::vector<Stack> kPeasants{{"Peasant", 7}};
inline const std::vector<Stack> kWithArchers{{"Peasant", 8}, {"Archer", 5}};
inline const std::vector<Stack> kWithScouts{{"Peasant", 8}, {"Archer", 5}, {"Scout", 3}};
inline const std::vector<Stack> kForest{{"Peasant", 10}, {"Archer", 12}, {"Scout", 3}};
inline const std::vector<Stack> kBeyond{{"Peasant", 10}, {"Archer", 14}, {"Scout", 3}};
inline const std::vector<Stack> kFort{{"Peasant", 10}, {"Archer", 14}, {"Scout", 6}};

// The second chapter: what the first left him, the two healers and two footmen who join and those the
// chapter's shops sell (the healers' tent, the wolves' trader, the footmen's camp).
inline const std::vector<Stack> kSchool{{"Peasant", 12}, {"Archer", 16}, {"Scout", 6}};
inline const std::vector<Stack> kWithHealers{{"Peasant", 12}, {"Archer", 16}, {"Scout", 6}, {"Healer", 6}};
inline const std::vector<Stack> kPyromancers{{"Peasant", 14}, {"Archer", 18}, {"Scout", 8}, {"Healer", 6}};
inline const std::vector<Stack> kWithFootmen{
    {"Peasant", 14}, {"Archer", 18}, {"Scout", 8}, {"Healer", 6}, {"Footman", 8}};
inline const std::vector<Stack> kTower{{"Peasant", 16}, {"Archer", 20}, {"Scout", 10}, {"Healer", 8}, {"Footman", 10}};

// The third chapter: the arbalesters and paladins join and are sold, and the peasants stay home.
inline const std::vector<Stack> kNorth{
    {"Archer", 24}, {"Scout", 12}, {"Healer", 10}, {"Footman", 12}, {"Arbalester", 4}};
inline const std::vector<Stack> kArbalesters{
    {"Archer", 24}, {"Scout", 12}, {"Healer", 10}, {"Footman", 12}, {"Arbalester", 10}};
inline const std::vector<Stack> kPaladins{
    {"Archer", 26}, {"Healer", 12}, {"Footman", 14}, {"Arbalester", 12}, {"Paladin", 3}};
inline const std::vector<Stack> kPass{
    {"Archer", 28}, {"Healer", 14}, {"Footman", 16}, {"Arbalester", 14}, {"Paladin", 5}};

inline const ChapterBattle kFirstChapter[] = {
    {"b1_mission_tutorial1", &kPeasants, 1, 0},
    {"b1_mission_tutorial2", &kWithArchers, 1, 0},
    {"b1_mission_robbers", &kWithArchers, 1, 1},
    {"b1_mission_tutorial3", &kWithArchers, 2, 0},
    {"b1_mission_scouts", &kWithArchers, 2, 2},
    {"b1_mission_blockpost", &kWithScouts, 2, 2},
    {"b1_mission_tutorial4", &kWithScouts, 2, 2},
    {"b1_mission_goblins", &kWithScouts, 2, 1},
    {"b1_mission_forest", &kForest, 3, 3},
    {"b1_mission_bountyhunter", &kBeyond, 3, 3},
    {"b1_mission_boss", &kFort, 3, 4},
};

inline const ChapterBattle kSecondChapter[] = {
    {"b1_mission2_1", &kSchool, 3, 1},
    {"b1_mission2_s1", &kWithHealers, 3, 2, true},
    {"b1_mission2_2", &kWithHealers, 3, 1},
    {"b1_mission2_s2", &kWithHealers, 3, 1, true},
    {"b1_mission2_s3", &kWithHealers, 3, 2, true},
    {"b1_mission2_3", &kPyromancers, 4, 2},
    {"b1_mission2_s4", &kWithFootmen, 4, 1, true},
    {"b1_mission2_s5", &kWithFootmen, 4, 1, true},
    {"b1_mission2_4", &kWithFootmen, 4, 2},
    {"b1_mission2_s6", &kWithFootmen, 5, 1, true},
    {"b1_mission2_s7", &kWithFootmen, 5, 1, true},
    {"b1_mission2_5", &kWithFootmen, 5, 3},
    {"b1_mission2_s8", &kTower, 5, 1, true},
    {"b1_mission2_s9", &kTower, 5, 3, true},
    {"b1_mission2_6", &kTower, 6, 3},
    {"b1_mission2_7", &kTower, 6, 4},
};

inline const ChapterBattle kThirdChapter[] = {
    {"b1_mission3_1", &kNorth, 6, 1},
    {"b1_mission3_s1", &kNorth, 6, 1, true},
    {"b1_mission3_2", &kArbalesters, 6, 1},
    {"b1_mission3_s2", &kArbalesters, 7, 1, true},
    {"b1_mission3_s3", &kArbalesters, 7, 1, true},
    {"b1_mission3_3", &kArbalesters, 7, 2},
    {"b1_mission3_s4", &kArbalesters, 7, 2, true},
    {"b1_mission3_s5", &kArbalesters, 7, 2, true},
    {"b1_mission3_4", &kArbalesters, 7, 2},
    {"b1_mission3_s6", &kPaladins, 8, 1, true},
    {"b1_mission3_5", &kPaladins, 8, 2},
    {"b1_mission3_s7", &kPaladins, 8, 2, true},
    {"b1_mission3_6", &kPaladins, 8, 3},
    {"b1_mission3_s8", &kPass, 9, 1, true},
    {"b1_mission3_s9", &kPass, 9, 1, true},
    {"b1_mission3_7", &kPass, 9, 3},
    {"b1_mission3_s10", &kPass, 9, 1, true},
    {"b1_mission3_s11", &kPass, 9, 1, true},
    {"b1_mission3_8", &kPass, 10, 3},
    {"b1_mission3_9", &kPass, 10, 4},
};

inline const std::span<const ChapterBattle> kChapters[] = {kFirstChapter, kSecondChapter, kThirdChapter};

}  // namespace contenttest
