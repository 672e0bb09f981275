// MessageEvent: a node event that shows a text. Firing shows `text` in a message box in front of the map (a
// message id the localization has, "File.Key", shows in the player's language; any other text as it stands)
// and waits until it is closed, completes the event
// (closing unless `stayEnabled`, opening `enableNodes` and `enableEvents`), then runs the `onComplete` hook
// and waits for it.
#pragma once

#include <string>
#include <vector>

#include "campaign/map/node_event.h"

namespace Kestrava {

class MessageEvent final : public NodeEvent {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Fire() override;

    std::string text;
    std::string onComplete;
    bool stayEnabled = false;
    std::vector<engine::Ref<Node>> enableNodes;
    std::vector<engine::Ref<NodeEvent>> enableEvents;
};

}  // namespace Kestrava
