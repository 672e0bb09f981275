// The story variables.
#include "model/data/variables.h"

#include <string>

namespace Kestrava::GameData {

// The shape is checked on each call, so SetFlag can write by key through this even while the
// stored value is still null.
Json& Variables::Data() {
    if (!data_.is_object()) data_ = Json::object();
    return data_;
}

void Variables::FromElementary(const Json& data) { data_ = ObjectOrEmpty(data); }

bool Variables::GetFlag(std::string_view name) const { return ReadBool(data_, name); }

void Variables::SetFlag(std::string_view name, bool value) { Data()[std::string(name)] = value; }

}  // namespace Kestrava::GameData
