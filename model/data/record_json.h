// Reading the members of a persistent record: a missing member, a null or a value of another kind reads as
// the default, so a record written by an older or damaged save still loads. Writers build OrderedJson objects
// in the key order their record fixes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/json.h"

namespace Kestrava::GameData {

using Json = engine::OrderedJson;

// The member `key` of `object`; null when `object` is not an object or has no such member.
const Json& Member(const Json& object, std::string_view key);

// A 32-bit integer member (a whole double within range counts too); `fallback` otherwise.
std::int32_t ReadInt(const Json& object, std::string_view key, std::int32_t fallback = 0);
bool ReadBool(const Json& object, std::string_view key, bool fallback = false);
std::string ReadString(const Json& object, std::string_view key);

// The value when it is an object, else a new empty object.
Json ObjectOrEmpty(const Json& value);

// An empty string, or one made of white space only.
bool IsBlank(std::string_view text);

}  // namespace Kestrava::GameData
