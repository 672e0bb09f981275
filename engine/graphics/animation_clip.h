// Key-frame clips: data that write named component fields over time and fire events as messages.
//
//   {"name": "pulse", "length": 1, "loop": true,
//    "curves": [{"path": "Icon", "component": "Swinger", "field": "amplitude", "keys": [[0, 10], [0.5, 20]]}],
//    "events": [{"time": 0.5, "function": "OnPulse", "argument": "big"}]}
//
// A curve's path names a child of the animated object ("" is the object itself) and its component by the
// name scene files use. Numbers and arrays of numbers are interpolated linearly between keys; other values
// (true, "text") hold until the next key. Values are written through the component's own Fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/graphics/asset.h"

namespace engine {

class AnimationClip final : public Asset {
public:
    struct Key {
        float time = 0;
        nlohmann::json value;
    };
    struct Curve {
        std::string path;
        std::string component;
        std::string field;
        std::vector<Key> keys;  // by time
    };
    struct Event {
        float time = 0;
        std::string function;
        nlohmann::json argument;  // a string, a number or null
    };

    // Null (logged) when the description is malformed.
    static AnimationClip* FromDescription(const nlohmann::json& description, std::string_view owner = {});

    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }

    // The value of a curve at a time.
    static nlohmann::json Evaluate(const Curve& curve, float time);
    // Writes every curve's value at this time into the components under the object.
    void SampleInto(Object& root, float time) const;

    AnimationClip() = default;

private:
    float length_ = 0;
    bool loop_ = false;
    std::vector<Curve> curves_;
    std::vector<Event> events_;
};

// A clip file by resource path, loaded once and shared.
AnimationClip* LoadAnimationClip(std::string_view path);

// Plays one clip on an object: advances time, writes the fields, and sends each event once as it is passed.
class ClipPlayer {
public:
    void Start(AnimationClip* clip);
    void Stop() { playing_ = false; }
    bool playing() const { return playing_ && clip_; }
    AnimationClip* clip() const { return clip_.get(); }
    float time() const { return time_; }
    // True when a clip that does not loop reached its end in this step.
    bool Step(Object& owner, float dt);

private:
    void FireEvents(Object& owner, float from, float to, bool includeFrom);
    Ref<AnimationClip> clip_;
    float time_ = 0;
    bool playing_ = false;
    bool first_ = false;
};

// Reads a list of clips from a field: paths are shared clips, objects are clips the caller owns (returned in
// owned so that it can destroy them).
std::vector<Ref<AnimationClip>> ReadClipList(const nlohmann::json& list, std::string_view owner,
                                             std::vector<Ref<AnimationClip>>& owned);

}  // namespace engine
