// ArenaFinishShowcase: the developer scene that stages the end of an arena run, for the pictures of
// docs/screenshots/ and for trying the finish screen by hand (`kestrava --scene arena_finish_showcase`). As it
// starts it ends any run, makes a new one at `wave` with `score` (won when `won`), sets the best score before it
// to `record`, and opens the finish screen at once.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace Kestrava {

class ArenaFinishShowcase final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;

    std::int32_t wave = 3;
    std::int32_t score = 800;
    bool won = false;
    std::int32_t record = 0;
};

}  // namespace Kestrava
