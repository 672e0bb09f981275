// Components that play clips on their object: Animation plays a default clip (or one by name), and Animator
// moves between states on named triggers, each state playing a clip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/graphics/animation_clip.h"

namespace engine {

// "clips": clip paths or clips written in place; "clip": the default clip's name (the first when empty);
// "playAutomatically": play the default clip when started.
class Animation final : public Component {
public:
    void Fields(FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool isPlaying() const { return player_.playing(); }
    bool IsPlaying(std::string_view clipName) const;
    AnimationClip* clip() const;
    AnimationClip* GetClip(std::string_view name) const;
    // Writes the playing clip's values at its current time without advancing it.
    void Sample();

    bool playAutomatically = true;

private:
    void ReadClips();
    nlohmann::json clipData_;
    std::string defaultClip_;
    std::vector<Ref<AnimationClip>> clips_, owned_;
    bool clipsRead_ = false;
    ClipPlayer player_;
};

// "clips" as above; "states": [{"name", "clip", "next"}] where "next" is the state taken when a clip that
// does not loop ends; "transitions": [{"from" ("" or "*" for any state), "trigger", "to"}]; "defaultState".
class Animator final : public Component {
public:
    void Fields(FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A trigger stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    const std::string& currentState() const { return state_; }
    bool isPlaying() const { return player_.playing(); }
    // Enters a state at once, whatever the transitions say.
    bool Play(std::string_view stateName);

private:
    struct State {
        std::string name, clip, next;
        void Fields(FieldSet& f) { f("name", name)("clip", clip)("next", next); }
    };
    struct Transition {
        std::string from, trigger, to;
        void Fields(FieldSet& f) { f("from", from)("trigger", trigger)("to", to); }
    };
    void ReadClips();
    AnimationClip* FindClip(std::string_view name) const;
    const State* FindState(std::string_view name) const;
    void Enter(const State& state);
    bool TakeTransition();

    nlohmann::json clipData_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string defaultState_;
    std::vector<Ref<AnimationClip>> clips_, owned_;
    bool clipsRead_ = false;
    std::vector<std::string> triggers_;
    std::string state_;
    ClipPlayer player_;
};

}  // namespace engine
