// What the arena's two screens share: a button wired to a member of its screen (the tap reaches the screen only
// while it lives), the sign-in button to the game service, the volume window, and the wait until pictures and
// sounds are loaded.
#pragma once

#include <string_view>

#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/event.h"
#include "render/buttons/vo_button_base.h"

namespace Kestrava::ArenaScreenParts {

template <class Screen>
void WireTap(const engine::Ref<VoTech::VoButtonBase>& button, Screen* screen, void (Screen::*handler)()) {
    if (VoTech::VoButtonBase* b = button.get()) {
        const engine::Ref<Screen> self(screen);
        b->TapHandler = [self, handler](VoTech::VoButtonBase*) {
            if (Screen* s = self.get()) (s->*handler)();
        };
    }
}

// The sign-in button: offered only while the player is not signed in; a tap asks for an interactive sign-in,
// and when one the player asked for fails a message says so (in front at `alertZ`).
class SignInButton {
public:
    // Shows or hides the button for the service's state and listens to its sign-in answers through `listen`
    // (the screen's member that forwards to Answered).
    template <class Screen>
    void Wire(const engine::Ref<VoTech::VoButtonBase>& button, Screen* screen, void (Screen::*tap)(),
              void (Screen::*answered)(bool)) {
        button_ = button;
        ShowFor(SignedIn());
        WireTap(button, screen, tap);
        if (button) connection_ = Listen({screen, answered});
    }
    void Ask();
    void Answered(bool success, float alertZ);
    void Disconnect() { connection_.Disconnect(); }

    static bool SignedIn();

private:
    using Listener = VoTech::EventHandler<void(bool)>;
    static engine::Connection Listen(const Listener& listener);
    void ShowFor(bool signedIn);

    engine::Ref<VoTech::VoButtonBase> button_;
    engine::Connection connection_;
    bool asked_ = false;
};

// The volume settings from the template, in front at `z`; the pad's Start closes them too. None (logged) when
// the template holds no volume window.
void OpenVolumeWindow(const engine::Template& prototype, float z);

// Whether the texture or the sound manager is still loading.
bool StillLoading();

}  // namespace Kestrava::ArenaScreenParts
