// The map's windows (level-up, army, hero and items): registering their components for template files.
#pragma once

namespace Kestrava {

void RegisterCampaignWindows();

}  // namespace Kestrava
