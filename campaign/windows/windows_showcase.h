// WindowsShowcase: the developer scenes that show one of the hero's windows over a plain backdrop, for the
// pictures of docs/screenshots/ and for trying a window by hand (`kestrava --scene b1_window_army`). As the
// scene starts it gives a hero who owns nothing a small army and a few items (written to the save only when
// a window changes something), then opens the window from its template at the map's depth, and opens it
// again each time it has gone (a level-up window only while a level is owed). The window's slot, for an items window,
// is `slot`.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace Kestrava {

class WindowsShowcase final : public engine::Component {
public:
    static constexpr float WindowZ = 20;

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    engine::Template window;
    std::int32_t slot = 1;
    std::int32_t levels = 0;
    bool tutorials = true;
    std::string rewardText;
    std::string rewardBundle;
    std::string rewardSprite;
    std::string rewardCaption;

private:
    void Open();
    engine::Ref<engine::Object> shown_;
};

}  // namespace Kestrava
