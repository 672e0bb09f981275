/*
 * Drives clip playback from component callbacks. Reading the fields just marks the clip list as
 * stale; it is built at the next lookup, mixing shared clips with ones written in place, which the
 * component owns and destroys. Update steps the player by the frame time. Animator adds states on
 * top: a set trigger or the end of a clip enters another state, and entering a state starts its
 * clip.
 */
#include "engine/graphics/clip_players.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
namespace {

// Without an engine the step is zero long: fields are still written, but time stands still.
float FrameTimeOrZero() {
    Engine* e = Engine::instance();
    return e ? e->time().deltaTime : 0.0f;
}

// Skips clips that have been destroyed; among equal names the first in the list wins.
AnimationClip* ByName(const std::vector<Ref<AnimationClip>>& clips, std::string_view name) {
    for (const auto& c : clips)
        if (c && c->name() == name) return c.get();
    return nullptr;
}

void DestroyOwned(std::vector<Ref<AnimationClip>>& owned) {
    for (auto& c : owned) DestroyAsset(c.get());
    owned.clear();
}

}  // namespace

// ---- Animation

void Animation::Fields(FieldSet& f) {
    f("clips", clipData_)("clip", defaultClip_)("playAutomatically", playAutomatically);
    if (f.reading()) clipsRead_ = false;
}

void Animation::ReadClips() {
    if (clipsRead_) return;
    clipsRead_ = true;
    // Clips from the previous list are destroyed first. If the player was on one of them, its Ref
    // now reads null and playing() turns false.
    DestroyOwned(owned_);
    clips_ = ReadClipList(clipData_, object() ? object()->name() : std::string(), owned_);
}

void Animation::Start() {
    // A clip started by a Play call before Start is left running.
    if (playAutomatically && !player_.playing()) Play();
}

void Animation::Update() {
    if (player_.playing()) player_.Step(*object(), FrameTimeOrZero());
}

void Animation::OnDestroy() {
    player_.Stop();
    DestroyOwned(owned_);
}

AnimationClip* Animation::clip() const {
    // The lookup is const, but it may have to build the list first.
    const_cast<Animation*>(this)->ReadClips();
    // A default name that matches nothing gives null and does not fall back to the first clip.
    if (!defaultClip_.empty()) return ByName(clips_, defaultClip_);
    return clips_.empty() ? nullptr : clips_.front().get();
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    const_cast<Animation*>(this)->ReadClips();
    return ByName(clips_, name);
}

bool Animation::Play() {
    AnimationClip* c = clip();
    if (!c) return false;
    player_.Start(c);
    return true;
}

bool Animation::Play(std::string_view clipName) {
    AnimationClip* c = GetClip(clipName);
    if (!c) {
        Log::Warning((object() ? object()->name() : std::string()) + ": no clip " + std::string(clipName));
        return false;
    }
    player_.Start(c);
    return true;
}

void Animation::Stop() { player_.Stop(); }

bool Animation::IsPlaying(std::string_view clipName) const {
    return player_.playing() && player_.clip() && player_.clip()->name() == clipName;
}

// Works after Stop as well, since stopping keeps the player's clip and time.
void Animation::Sample() {
    if (player_.clip() && object()) player_.clip()->SampleInto(*object(), player_.time());
}

// ---- Animator

void Animator::Fields(FieldSet& f) {
    f("clips", clipData_)("states", states_)("transitions", transitions_)("defaultState", defaultState_);
    if (f.reading()) clipsRead_ = false;
}

void Animator::ReadClips() {
    if (clipsRead_) return;
    clipsRead_ = true;
    DestroyOwned(owned_);
    clips_ = ReadClipList(clipData_, object() ? object()->name() : std::string(), owned_);
}

AnimationClip* Animator::FindClip(std::string_view name) const {
    const_cast<Animator*>(this)->ReadClips();
    return ByName(clips_, name);
}

const Animator::State* Animator::FindState(std::string_view name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The state changes even when its clip is not found. The player then stops, so no clip end can
// lead to next, and the state is left by a trigger or by Play.
void Animator::Enter(const State& state) {
    state_ = state.name;
    AnimationClip* c = FindClip(state.clip);
    if (c) player_.Start(c);
    else player_.Stop();
}

bool Animator::Play(std::string_view stateName) {
    const State* s = FindState(stateName);
    if (!s) return false;
    Enter(*s);
    return true;
}

void Animator::Start() {
    // A state entered through Play before Start is kept.
    if (!state_.empty()) return;
    const State* s = defaultState_.empty() ? (states_.empty() ? nullptr : &states_.front()) : FindState(defaultState_);
    if (s) Enter(*s);
}

void Animator::SetTrigger(std::string_view name) {
    // Setting a trigger twice before it is used counts once.
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(triggers_, std::string(name)); }

// List order is priority: the first transition that fits the state, has its trigger set and names
// a known target wins. It uses up that trigger alone; others stay set for later updates.
bool Animator::TakeTransition() {
    for (const Transition& t : transitions_) {
        bool fromHere = t.from.empty() || t.from == "*" || t.from == state_;
        auto trigger = std::find(triggers_.begin(), triggers_.end(), t.trigger);
        if (!fromHere || trigger == triggers_.end()) continue;
        const State* target = FindState(t.to);
        if (!target) continue;
        triggers_.erase(trigger);
        Enter(*target);
        return true;
    }
    return false;
}

void Animator::Update() {
    // Runs before the step, so a newly entered state's clip is already sampled in this frame.
    TakeTransition();
    if (!player_.playing()) return;
    // Event handlers run inside Step and may destroy this component, so members are not touched
    // again until this has been checked.
    Ref<Component> alive(this);
    bool ended = player_.Step(*object(), FrameTimeOrZero());
    if (!alive || !ended) return;
    const State* current = FindState(state_);
    // A state "hit" with next "idle" enters "idle" here once its clip has ended. The new clip is
    // first stepped in the next update.
    if (current && !current->next.empty())
        if (const State* next = FindState(current->next)) Enter(*next);
}

void Animator::OnDestroy() {
    // Shared clips are not in owned_ and stay alive for their other users.
    player_.Stop();
    DestroyOwned(owned_);
}

}  // namespace engine
