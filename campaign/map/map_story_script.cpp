/*
 * Starts a story routine by name after testing that it is registered; the empty name is tested
 * first, so that it ends quietly instead of as an error.
 */
#include "campaign/map/map_story_script.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Kestrava {

engine::WaitHandle MapStoryScript::Run(std::string_view name, const std::any& argument) {
    if (name.empty()) return {};
    if (!HasRoutine(name)) {
        engine::Log::Error("map: the story script on \"" + object()->name() + "\" has no routine \"" +
                           std::string(name) + "\"");
        return {};
    }
    return StartRoutine(name, argument);
}

}  // namespace Kestrava
