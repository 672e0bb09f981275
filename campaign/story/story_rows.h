// What the chapters' tables are written with: the effect forms and the line builder, so that each chapter's
// rows can live in a file of their own.
#pragma once

#include "campaign/story/story_table.h"

namespace Kestrava::StoryRows {

using E = StoryEffectKind;

inline constexpr std::string_view Hero = "hero_knight";

inline StoryEffect Join(std::int32_t count, std::string_view kind) { return {E::Join, kind, count}; }
inline StoryEffect Spell(std::string_view spell) { return {E::Spell, spell}; }
inline StoryEffect Item(std::string_view item) { return {E::Item, item}; }
inline StoryEffect Achievement(std::string_view id) { return {E::Achievement, id}; }
inline StoryEffect ArrowOff() { return {E::ArrowOff}; }
inline StoryEffect ArrowOn(std::string_view node) { return {E::ArrowOn, node}; }
inline StoryEffect Gold(std::int32_t amount) { return {E::Gold, {}, amount}; }
inline StoryEffect Bonus(GameData::PlayerAttribute attribute, std::string_view picture) {
    return {E::Bonus, picture, 0, attribute};
}

struct Lines {
    std::vector<StoryLine> all;
    Lines& L(std::string_view who, int n = 1) { return Left(all, who, n), *this; }
    Lines& R(std::string_view who, int n = 1) { return Right(all, who, n), *this; }
    Lines& N(int n = 1) { return Narration(all, n), *this; }
};

}  // namespace Kestrava::StoryRows
