// StoryRunner: plays one row of the story table on a story script. The effects before come first; then the
// dialogue box opens and shows the lines one after another, each until it has been read; the box closes; then
// the effects after, each waiting for the window it opens. A routine cut off on the way (the map left, the
// script gone) has applied only what it had reached: nothing that comes after its dialogue.
#pragma once

#include "engine/core/routine.h"

namespace Kestrava {

class NodeEvent;
class WorldMapScript;
struct StoryEffect;
struct StoryRoutine;

// The routine of `row` on `script`; `event` is the node event that started it (or none).
engine::Routine PlayStory(WorldMapScript& script, const StoryRoutine& row, NodeEvent* event);
// One effect; `text` is its localized text when it shows one.
engine::Routine ApplyStoryEffect(WorldMapScript& script, const StoryEffect& effect, const std::string& text,
                                 NodeEvent* event);

}  // namespace Kestrava
