// The engine: owns the loaded scenes, runs the frame, loads scenes and copies templates.
//
// One frame, in this order:
//   1. input        the backend's events, then the Input hooks (input managers synchronise here)
//   2. start        Start for every component that is active and enabled and has not started
//   3. update       Update, then the Update hooks
//   4. routines     every routine that is due is resumed once
//   5. late update  LateUpdate, then the LateUpdate hooks
//   6. destruction  everything Destroy queued this frame (and what their OnDestroy queues)
//   7. scene switch a pending scene load takes effect
//   8. render       the Render hooks (the backend draws)
// Callbacks may add or destroy objects and components at any point: lists are walked by index, components
// added during a phase take part from the next frame, and destruction is deferred to step 6.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/async_operation.h"
#include "engine/core/connection.h"
#include "engine/core/core_types.h"
#include "engine/core/object.h"
#include "engine/core/routine_runner.h"
#include "engine/core/run_context.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

enum class Phase { Input, Update, LateUpdate, EndOfFrame, Render };

class Engine {
public:
    // Becomes the current engine; there is one at a time.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* instance() { return current_; }
    // True while the engine is tearing down or after it is gone: nothing new may be created then.
    static bool shuttingDown() { return current_ == nullptr || current_->shuttingDown_; }
    // 1 for the first engine of the process, one more for each engine made after it.
    static std::uint64_t runNumber() { return runNumber_; }
    // What lasts this run (run_context.h): singletons, caches, the state behind every current(); it ends with
    // the engine.
    RunContext& context() { return context_; }

    // Runs one frame of this many unscaled seconds.
    void Step(float deltaTime);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // The backend's real clock; headless it is the sum of frame times.
    void SetRealtimeClock(std::function<double()> clock) { realtimeClock_ = std::move(clock); }

    using Hook = std::function<void()>;
    // Hooks of a phase run in the order added, each guarded; the hook ends with the returned connection.
    [[nodiscard]] Connection AddHook(Phase phase, Hook hook);

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Moves the object's root into the persistent scene, which scene loads leave alone.
    void KeepAcrossSceneLoads(Object* object);
    // The scene names in build order, from "scenes/build.json" unless set.
    const std::vector<std::string>& buildList();
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    int BuildIndexOf(std::string_view name);
    // Takes effect at the end of the frame. False (and logged) when the scene does not exist.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Reads the scene over the coming frames; it takes effect at the end of the frame its progress reaches 1.
    AsyncOperation LoadSceneAsync(std::string_view name);
    bool sceneLoadPending() const { return pendingScene_ != nullptr; }
    // What makes scenes and copies from descriptions (scene_builder.h); tests and tools build scenes with it.
    SceneBuilder& builder() { return *builder_; }
    // Builds a scene from a description at once, replacing the loaded ones (the builder's LoadSceneNow).
    void LoadSceneNow(std::string name, const nlohmann::json& description);

    // Templates: a copy of a template file or of a live object, at a position, optionally under a parent.
    // All four are one build step of the scene builder; null (and logged) when nothing could be built.
    Object* Instantiate(const Template& source, Vec3 position, Object* parent = nullptr);
    Object* Instantiate(std::string_view templatePath, Vec3 position, Object* parent = nullptr);
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    Object* Instantiate(const Object& original, Vec3 position, Object* parent = nullptr);

    // The first active, enabled component of the type in the loaded scenes (the active one first).
    template <class T>
    T* FindComponent(bool includeInactive = false) {
        for (Scene* s : {active_.get(), persistent_.get()})
            for (std::size_t i = 0; i < s->rootCount(); ++i)
                if (auto* t = s->root(i)->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : {active_.get(), persistent_.get()})
            for (std::size_t i = 0; i < s->rootCount(); ++i) {
                auto part = s->root(i)->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        return out;
    }
    Object* FindObject(std::string_view name);

    RoutineRunner& routines() { return routines_; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void SetApplicationPaused(bool paused);

private:
    friend class Object;
    friend class Component;
    friend class SceneBuilder;
    friend void Destroy(Object*);
    friend void Destroy(Component*);
    friend void DestroyAtOnce(Object*);
    friend void DestroyAtOnce(Component*);

    // Lifecycle plumbing used by objects and components.
    void Register(Component* component);
    void Unregister(Component* component);
    void Awaken(Object* object);      // Awake and OnEnable through a newly active subtree
    void Activate(Object* object);    // OnEnable through a subtree that became active
    void Deactivate(Object* object);  // OnDisable (and routines stopped) through a subtree
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void QueueDestroy(Object* object);
    void QueueDestroy(Component* component);
    void DestroyNow(Object* object);
    void DestroyNow(Component* component);
    void FlushDestroyed();
    Scene* constructionScene();

    void RunStart();
    void RunHooks(Phase phase);
    void SwitchScene();
    void UnloadScene(Scene& scene);
    void CallDestroyCallbacks(Object* object);

    static Engine* current_;
    static std::uint64_t runNumber_;
    RunContext context_;
    bool shuttingDown_ = false;
    bool quitRequested_ = false;
    Time time_;
    std::function<double()> realtimeClock_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<SceneBuilder> builder_;
    std::vector<std::string> buildList_;
    bool buildListRead_ = false;

    struct PendingScene;  // a scene load that takes effect at the end of a frame
    std::unique_ptr<PendingScene> pendingScene_;

    std::vector<Component*> components_;  // creation order; holes are compacted after destruction
    bool componentsHaveHoles_ = false;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    static constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::Render) + 1;
    CallbackList<> hooks_[kPhaseCount];

    RoutineRunner routines_;
};

}  // namespace engine
