/*
 * Runs the story hook, waits if it has something to wait for, then sends the hero back or
 * completes the event.
 */
#include "campaign/events/custom_event.h"

#include "campaign/events/event_hooks.h"
#include "campaign/map/node.h"

namespace Kestrava {

void CustomEvent::Fields(engine::FieldSet& f) {
    NodeEvent::Fields(f);
    f("onFire", onFire)("enableNodes", enableNodes)("enableEvents", enableEvents)("stayEnabled", stayEnabled);
}

engine::Routine CustomEvent::Fire() {
    // Cleared before the hook, which may set it, so an earlier cancelled firing does not carry
    // over.
    cancel_ = false;
    const engine::Ref<CustomEvent> self(this);
    if (engine::WaitHandle hook = RunHook(onFire, *this); !hook.null()) co_yield hook;
    // The event may be gone after the wait, so it is reached through the reference from here on.
    CustomEvent* e = self.get();
    if (!e) co_return;
    if (e->cancel_) StepBack(*e);
    else CompleteEvent(*e, e->stayEnabled, e->enableNodes, e->enableEvents);
}

}  // namespace Kestrava
