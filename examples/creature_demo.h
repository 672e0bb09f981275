// The demo creature parade: every creature kind of the catalogue on a stack of its own, in rows, idling and
// now and then playing its rare animation; the right half of each row faces left, as the enemy side does.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"

namespace Kestrava {
class Creature;
}

namespace Kestrava::Examples {

// Logs "creature parade of N kinds" once they stand, and "<kind> plays its rare animation" each time one does.
class DemoCreatureParade final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("columns", columns)("spacing", spacing); }
    void Start() override;
    void Update() override;

    int columns = 4;
    engine::Vec2 spacing{220, 170};

private:
    struct Member {
        std::string kind;
        engine::Ref<Kestrava::Creature> creature;
        bool waiting = false;  // the rare timer runs
    };
    std::vector<Member> members_;
};

void RegisterCreatureDemo();

}  // namespace Kestrava::Examples
