/*
 * Turns JSON descriptions into key-frame clips and plays them on objects. A description becomes
 * sorted curves and events, reached directly or through a cache keyed by path; a player then moves
 * its time forward, samples the curves into component fields and sends the events passed on the
 * way. Fields are written before the events of the same stretch, so handlers see the object
 * already posed. Handlers can stop, swap or destroy what is being played, so the player checks its
 * state again after sending messages.
 */
#include "engine/graphics/animation_clip.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/field_set.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"

namespace engine {
namespace {

// An empty array passes too, so two empty arrays interpolate to an empty array.
bool NumericArray(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    return std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) { return e.is_number(); });
}

// Mixed types and arrays of different sizes are not blended: the earlier key's value holds.
nlohmann::json Lerp(const nlohmann::json& a, const nlohmann::json& b, float t) {
    if (a.is_number() && b.is_number()) {
        float x = a.get<float>(), y = b.get<float>();
        return x + (y - x) * t;
    }
    if (NumericArray(a) && NumericArray(b) && a.size() == b.size()) {
        nlohmann::json out = nlohmann::json::array();
        for (std::size_t i = 0; i < a.size(); ++i) {
            float x = a[i].get<float>(), y = b[i].get<float>();
            out.push_back(x + (y - x) * t);
        }
        return out;
    }
    return a;
}

// Integers are tested before numbers in general, because is_number() also accepts them: 3 arrives
// as an int, 3.0 as a float. Null, arrays and objects give an empty any.
std::any ToArgument(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_boolean()) return j.get<bool>();
    return {};
}

// Entries are Refs, so one can outlast its clip and read null; LoadAnimationClip checks for that.
std::map<std::string, Ref<AnimationClip>, std::less<>>& loadedClips() {
    static RunScoped<std::map<std::string, Ref<AnimationClip>, std::less<>>> cache;
    return cache.get();
}

}  // namespace

AnimationClip* AnimationClip::FromDescription(const nlohmann::json& d, std::string_view owner) {
    auto fail = [&](const std::string& why) -> AnimationClip* {
        Log::Error("clip " + std::string(owner) + ": " + why);
        return nullptr;
    };
    if (!d.is_object()) return fail("a clip is a JSON object");
    AnimationClip* clip = CreateAsset<AnimationClip>();
    // An unnamed clip takes the owner's name, which is the path for a clip loaded from a file.
    clip->SetName(d.value("name", std::string(owner)));
    clip->loop_ = d.value("loop", false);
    float longest = 0;
    if (auto c = d.find("curves"); c != d.end() && c->is_array()) {
        for (const auto& entry : *c) {
            if (!entry.is_object() || !entry.contains("field") || !entry.contains("component") ||
                !entry.contains("keys") || !entry["keys"].is_array()) {
                // The asset store has owned the clip since CreateAsset, so returning without this
                // would leave a half-read clip alive.
                DestroyAsset(clip);
                return fail("a curve needs a component, a field and keys");
            }
            Curve curve;
            curve.path = entry.value("path", std::string());
            curve.component = entry["component"].is_string() ? entry["component"].get<std::string>() : std::string();
            curve.field = entry["field"].is_string() ? entry["field"].get<std::string>() : std::string();
            for (const auto& key : entry["keys"]) {
                if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
                    DestroyAsset(clip);
                    return fail("a key is [time, value]");
                }
                curve.keys.push_back({key[0].get<float>(), key[1]});
            }
            // Evaluate needs keys in time order. Keys that share a time keep their written order,
            // which allows a jump: with [0.5, 20], [0.5, 40] the curve runs up to 20 and is 40
            // from 0.5 on.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const Key& a, const Key& b) { return a.time < b.time; });
            if (!curve.keys.empty()) longest = std::max(longest, curve.keys.back().time);
            clip->curves_.push_back(std::move(curve));
        }
    }
    if (auto e = d.find("events"); e != d.end() && e->is_array()) {
        for (const auto& entry : *e) {
            if (!entry.is_object() || !entry.contains("function") || !entry["function"].is_string()) {
                DestroyAsset(clip);
                return fail("an event needs a function");
            }
            Event event;
            event.time = entry.value("time", 0.0f);
            event.function = entry["function"].get<std::string>();
            event.argument = entry.value("argument", nlohmann::json());
            longest = std::max(longest, event.time);
            clip->events_.push_back(std::move(event));
        }
        std::stable_sort(clip->events_.begin(), clip->events_.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    // A numeric length wins over the last key or event even when it is shorter: with length 1, an
    // event at 1.5 is not reached in playback.
    clip->length_ =
        d.contains("length") && d["length"].is_number() ? std::max(d["length"].get<float>(), 0.0f) : longest;
    return clip;
}

// Times outside the keys are clamped to the first or last value; a curve without keys gives JSON
// null.
nlohmann::json AnimationClip::Evaluate(const Curve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return nullptr;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above guarantee that it exists and has
    // a key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    // With keys [0, 10] and [0.5, 20], time 0.25 gives the fraction 0.5 and the value 15.
    return Lerp(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
}

void AnimationClip::SampleInto(Object& root, float time) const {
    for (const Curve& curve : curves_) {
        Object* target = curve.path.empty() ? &root : root.Find(curve.path);
        // A path that finds no child skips its curve, and the other curves still apply.
        if (!target) continue;
        for (std::size_t i = 0; i < target->componentCount(); ++i) {
            Component* c = target->component(i);
            if (!c || c->destroying() || ComponentRegistry::NameOf(*c) != curve.component) continue;
            nlohmann::json node = nlohmann::json::object();
            node[curve.field] = Evaluate(curve, time);
            FieldSet fields(FieldSet::Mode::Read, node, nullptr, name());
            c->Fields(fields);
            // One component per curve: a second one of the same type on this object is not
            // written.
            break;
        }
    }
}

AnimationClip* LoadAnimationClip(std::string_view path) {
    auto& cache = loadedClips();
    if (auto it = cache.find(path); it != cache.end()) {
        if (AnimationClip* c = it->second.get()) return c;
        // The clip was destroyed since it was cached. The entry has to go, because emplace below
        // does not replace an existing key.
        cache.erase(it);
    }
    auto description = Resources::LoadJson(path);
    if (!description) {
        Log::Error("clip not found: " + std::string(path));
        return nullptr;
    }
    AnimationClip* clip = AnimationClip::FromDescription(*description, path);
    // Failures are not cached, so the next request reads the file again.
    if (clip) cache.emplace(std::string(path), clip);
    return clip;
}

// Restarts from zero even for the clip already playing. first_ lets events at time 0 fire in the
// first step.
void ClipPlayer::Start(AnimationClip* clip) {
    clip_ = clip;
    time_ = 0;
    playing_ = clip != nullptr;
    first_ = true;
}

// Sends the events in (from, to], or [from, to] with includeFrom. The open start keeps an event
// that sits exactly on a step boundary from firing in both steps.
void ClipPlayer::FireEvents(Object& owner, float from, float to, bool includeFrom) {
    AnimationClip* clip = clip_.get();
    if (!clip) return;
    Ref<Object> alive(&owner);
    for (const AnimationClip::Event& e : clip->events()) {
        bool due = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!due) continue;
        owner.SendMessage(e.function, ToArgument(e.argument));
        // A handler may stop the clip or destroy the object.
        if (!alive || !playing_ || clip_.get() != clip) return;
    }
}

// Negative dt counts as zero, so time does not run backwards.
bool ClipPlayer::Step(Object& owner, float dt) {
    AnimationClip* clip = clip_.get();
    if (!playing_ || !clip) return false;
    Ref<Object> alive(&owner);
    float from = time_;
    bool includeFrom = first_;
    // Cleared before any message goes out, so that a handler calling Start can set it again for
    // the new clip.
    first_ = false;
    float length = clip->length();
    float to = time_ + std::max(dt, 0.0f);
    // A looping clip of length 0 would never leave the while loop, so it takes the path below and
    // ends in its first step.
    if (clip->loop() && length > 0) {
        // Walk across the wraps so that each event fires once per pass.
        while (to >= length) {
            // With length 1, time 0.75 and dt 0.5, this pass samples at 1 and fires (0.75, 1]; the
            // code after the loop then samples at 0.25 and fires [0, 0.25].
            clip->SampleInto(owner, length);
            FireEvents(owner, from, length, includeFrom);
            if (!alive || !playing_ || clip_.get() != clip) return false;
            to -= length;
            from = 0;
            includeFrom = true;
        }
        time_ = to;
        clip->SampleInto(owner, time_);
        FireEvents(owner, from, time_, includeFrom);
        return false;
    }
    // Stored before the events fire: a handler that restarts the clip sets time_ back to 0, and
    // the end test below then does not take the new run for finished.
    time_ = std::min(to, length);
    clip->SampleInto(owner, time_);
    FireEvents(owner, from, time_, includeFrom);
    // Tested before the members are read, since destroying the object may take this player with
    // it.
    if (!alive) return false;
    if (time_ >= length && playing_ && clip_.get() == clip) {
        playing_ = false;
        return true;
    }
    return false;
}

// Entries that fail to load are left out, so positions in the result can differ from those in the
// list. Null means no clips and is not logged.
std::vector<Ref<AnimationClip>> ReadClipList(const nlohmann::json& list, std::string_view owner,
                                             std::vector<Ref<AnimationClip>>& owned) {
    std::vector<Ref<AnimationClip>> out;
    if (list.is_null()) return out;
    if (!list.is_array()) {
        Log::Error(std::string(owner) + ": clips must be a list");
        return out;
    }
    for (const auto& entry : list) {
        AnimationClip* clip = nullptr;
        if (entry.is_string()) {
            clip = LoadAnimationClip(entry.get<std::string>());
        } else {
            clip = AnimationClip::FromDescription(entry, owner);
            // Clips loaded by path stay out of owned: they are shared through the cache, and
            // destroying one would blank the Refs of its other users.
            if (clip) owned.emplace_back(clip);
        }
        if (clip) out.emplace_back(clip);
    }
    return out;
}

}  // namespace engine
