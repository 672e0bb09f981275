// Data that the level editor attaches to scene objects: per node, whether to remember it and a list of
// key-value pairs. The game reads none of it; scenes may carry it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/object.h"

namespace VoTech {

struct NodeContainerDataItemValue {
    std::string key;
    std::string value;
    void Fields(engine::FieldSet& f) { f("key", key)("value", value); }
};

struct NodeContainerDataItem {
    engine::Ref<engine::Object> node;
    bool remember = false;
    std::vector<NodeContainerDataItemValue> values;
    void Fields(engine::FieldSet& f) { f("node", node)("remember", remember)("values", values); }
};

class NodeContainerData final : public engine::Component {
public:
    engine::Ref<engine::Object> owner;
    std::vector<NodeContainerDataItem> data;
    void Fields(engine::FieldSet& f) override { f("owner", owner)("data", data); }
};

}  // namespace VoTech
