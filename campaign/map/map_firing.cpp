/*
 * Runs a node's events as coroutines. FireNode picks the events of one visit and yields a
 * FireEvent for each; FireEvent steps the event's own routine and passes its yields outward,
 * except the tap marker, which becomes a wait that OfferTap ends from outside.
 */
#include "campaign/map/map_firing.h"

#include <any>

#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Kestrava {

engine::Routine NodeFiring::FireNode(engine::Ref<Node> node, bool openPassable, bool requireGamepad) {
    if (!node.get() || host_.heroMoving()) co_return;
    engine::Ref<NodeEvent> event = node->currentEvent();
    while (true) {
        NodeEvent* e = event.get();
        if (host_.loading() || !e || !e->isAutoActivated()) break;
        if (requireGamepad && !e->isAutoActivatedWithGamepad()) break;
        if (!openPassable && e->isPassable) break;
        e->stopExecution = false;
        co_yield FireEvent(event);
        // The firing may have taken many frames, so the event and node are read again through
        // their refs. An event that is still current ends the visit, since looping would fire it
        // again without end.
        e = event.get();
        Node* n = node.get();
        if (!e || !n || e->stopExecution || n->currentEvent() == e) break;
        event = n->currentEvent();
    }
}

engine::Routine NodeFiring::FireEvent(engine::Ref<NodeEvent> event) {
    if (!event.get()) co_return;
    ++firings_;
    host_.EnableMapControls(false, false);
    NodeEvent::SetCurrent(event.get());
    if (const Node* n = event->node())
        engine::Log::Info("map: " + n->object()->name() + " fires " + event->object()->name());
    {
        // The event's routine is stepped here instead of being yielded whole, so that its tap
        // marker can be caught before it reaches the outer runner.
        engine::RoutineStack fire(event->Fire());
        while (fire.Step()) {
            engine::Yield value = std::move(fire.current());
            const std::any* any = std::get_if<std::any>(&value);
            if (any && any->type() == typeid(WaitForNodeTapMarker)) {
                waitForNodeTap_ = true;
                tappedNode_ = nullptr;
                while (waitForNodeTap_) co_yield engine::NextFrame{};
                continue;
            }
            co_yield std::move(value);
        }
    }
    tappedNode_ = nullptr;
    NodeEvent::SetCurrent(nullptr);
    host_.AfterEvent();
    if (NodeEvent* e = event.get())
        if (engine::Routine after = host_.OnAfterFireEvent(*e)) co_yield std::move(after);
    host_.EnableMapControls(true, false);
    --firings_;
    // The target is taken out and cleared before GoTo runs, so one set during that call is kept
    // for later. By then the controls are back on and this firing no longer counts.
    engine::Ref<Node> next = gotoNode_;
    gotoNode_ = nullptr;
    if (Node* n = next.get()) host_.GoTo(*n);
}

bool NodeFiring::OfferTap(Node* node) {
    if (!waitForNodeTap_ || !node) return false;
    waitForNodeTap_ = false;
    tappedNode_ = node;
    return true;
}

}  // namespace Kestrava
