// The battle's components, registered under the names scene and template files use.
#pragma once

namespace Kestrava {

void RegisterBattleComponents();

}  // namespace Kestrava
