// IPersistentData: a document written whole through the save manager's queue (the campaign save, the
// achievements).
#pragma once

#include <string>

#include "model/data/record_json.h"

namespace Kestrava::GameData {

class IPersistentData {
public:
    virtual ~IPersistentData() = default;

    // The document's name, without the slot prefix.
    virtual std::string DataId() const = 0;
    // Whether the document exists once per save slot: its storage name then starts with "<slot>-".
    virtual bool HasSlot() const = 0;
    // A local document is never written by the save manager.
    virtual bool IsLocal() const = 0;
    virtual Json ToElementary() = 0;
    // Null is no data: the document takes its defaults.
    virtual void FromElementary(const Json& data) = 0;
};

}  // namespace Kestrava::GameData
