// Variables: the campaign's free story variables, one JSON object whose keys the story scripts, shops and
// battle scripts choose (story flags among them). The save record keeps it under "variables".
#pragma once

#include <string_view>

#include "model/data/record_json.h"

namespace Kestrava::GameData {

class Variables {
public:
    // The object, made empty on first use.
    Json& Data();
    // The object as it is: null while never used.
    Json ToElementary() const { return data_; }
    // A value that is not an object (null included) gives a new empty object.
    void FromElementary(const Json& data);

    // A story flag: a boolean member that is true.
    bool GetFlag(std::string_view name) const;
    void SetFlag(std::string_view name, bool value);

private:
    Json data_;
};

}  // namespace Kestrava::GameData
