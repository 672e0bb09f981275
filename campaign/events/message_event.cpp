/*
 * Shows a message, waits for it to close, then completes the event and runs its hook. Completion
 * comes before the hook, so whatever the hook opens or closes has the last word.
 */
#include "campaign/events/message_event.h"

#include "campaign/events/event_hooks.h"
#include "campaign/map/node.h"

namespace Kestrava {

void MessageEvent::Fields(engine::FieldSet& f) {
    NodeEvent::Fields(f);
    f("text", text)("onComplete", onComplete)("stayEnabled", stayEnabled)("enableNodes", enableNodes)("enableEvents",
                                                                                                      enableEvents);
}

engine::Routine MessageEvent::Fire() {
    const engine::Ref<MessageEvent> self(this);
    const engine::WaitHandle closed = ShowAlert(MapText(text));
    co_yield closed;
    // The event may have been destroyed while the box was open, so its members are read only
    // through the checked reference.
    MessageEvent* e = self.get();
    if (!e) co_return;
    CompleteEvent(*e, e->stayEnabled, e->enableNodes, e->enableEvents);
    if (engine::WaitHandle hook = RunHook(e->onComplete, *e); !hook.null()) co_yield hook;
}

}  // namespace Kestrava
