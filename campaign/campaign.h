// The campaign's entry point: registering its components for scene and template files.
#pragma once

namespace Kestrava {

// Registers the world map's components (and the battle's). Safe to call more than once.
void RegisterCampaignComponents();

}  // namespace Kestrava
