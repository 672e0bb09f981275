// MainMenuBookAd: the main menu's advertisement of another book. It removes its own object as soon as the
// menu starts; the closing comics raise `show` on their way back to the menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/run_context.h"

namespace Kestrava {

class MainMenuBookAd final : public engine::Component {
public:
    // Raised when the player comes back from the closing comics, for the rest of the engine run.
    static bool& show() {
        static engine::RunScoped<bool> raised;
        return raised.get();
    }

    void Start() override { engine::Destroy(object()); }
};

}  // namespace Kestrava
