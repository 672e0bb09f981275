// Components: the behaviour attached to scene objects, with their callbacks, messages and routines.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace engine {

class Component : public Instance {
public:
    using MessageHandler = std::function<void(const std::any& argument)>;
    using RoutineFactory = std::function<Routine(const std::any& argument)>;

    ~Component() override;

    Object* object() const { return object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool awake() const { return awake_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }

    // The registered type name (what scene files call it); empty for types that are not registered.
    std::string_view typeName() const;

    // Callbacks, in the order the engine calls them: Awake when the object first is active, OnEnable on
    // every switch to active-and-enabled, Start before the first Update, then Update and LateUpdate once a
    // frame, OnDisable on every switch away, OnDestroy once at the end.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // The fields that scene and template files set and that copies carry.
    virtual void Fields(FieldSet& /*fields*/) {}

    // Routines run while the owner lives; they stop when its object is deactivated or destroyed.
    WaitHandle StartRoutine(Routine routine, std::string name = {});
    // Starts a routine registered under this name; a null handle when there is none.
    WaitHandle StartRoutine(std::string_view name, const std::any& argument = {});
    void StopRoutine(const WaitHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool HasRoutine(std::string_view name) const;

    // Answers to SendMessage(name): the handler gets the message's argument (empty when none was given).
    void OnMessage(std::string name, MessageHandler handler);
    bool HandleMessage(std::string_view name, const std::any& argument);

protected:
    Component() = default;
    void RegisterRoutine(std::string name, RoutineFactory factory);
    void RegisterRoutine(std::string name, std::function<Routine()> factory);

private:
    friend class Object;
    friend class Engine;
    friend class SceneBuilder;
    friend class RoutineRunner;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool dying_ = false;  // its destruction callbacks are running
    int routineCount_ = 0;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the engine's update list
    std::vector<std::pair<std::string, MessageHandler>> messages_;
    std::vector<std::pair<std::string, RoutineFactory>> routines_;
};

}  // namespace engine
