// Placeholder art of the story: the speakers' portraits ("face_" + short name, one still each), the map's
// dialogue scroll (the parchment "chat_scroll", the roll "chat_roll", the speech bubble "chat_bubble", the
// portrait's frame "chat_portrait_frame", the tap hint "chat_next") and the pictures of the story's rewards
// that are no creature, spell or item ("chest", "altar_attack", "altar_knowledge", "altar_spirit",
// "power_shot").
#pragma once

#include <string>
#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

// The short names of every speaker of the story.
const std::vector<std::string>& StoryPortraitNames();
std::vector<SheetAnimation> StoryAnimations();

}  // namespace Kestrava::Tools
