// CustomEvent: a node event that runs a story routine. Firing runs the `onFire` hook and waits for it; when
// the hook cancelled the event the hero steps back, else the event completes (closing unless `stayEnabled`,
// opening `enableNodes` and `enableEvents`). One that stays enabled completes again at every firing.
#pragma once

#include <string>
#include <vector>

#include "campaign/map/node_event.h"

namespace Kestrava {

class CustomEvent final : public NodeEvent {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Fire() override;

    // For the `onFire` hook: the event does not complete and the hero steps back.
    void Cancel() { cancel_ = true; }
    bool cancelled() const { return cancel_; }

    std::string onFire;
    std::vector<engine::Ref<Node>> enableNodes;
    std::vector<engine::Ref<NodeEvent>> enableEvents;
    bool stayEnabled = false;

private:
    bool cancel_ = false;
};

}  // namespace Kestrava
