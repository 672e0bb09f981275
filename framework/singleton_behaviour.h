// Singleton bases for components: GlobalSingletonBehaviour (found, or made under "Singletons"; absent for good
// once destroyed), AutoSingletonBehaviour (found, or made under the scene-local "AutoSingletons") and
// SingletonBehaviour (found only). T derives from the base and is the component type itself.
//
// None of them makes anything while the engine shuts down: `current` then gives what is live, else null.
// Subclasses put their set-up in DoAwake and their clean-up in DoDestroy; the engine's Awake and OnDestroy
// belong to the base.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/singleton_containers.h"

namespace VoTech {

namespace singleton_detail {

// What the global and auto kinds' `current` finds or makes: an instance already in the loaded scenes, else
// a new one on an object named after T under the container (asked for only then, so that it is not made
// without need). Nothing when there is no container.
template <class T>
struct Lookup {
    T* instance = nullptr;
    bool made = false;
};

template <class T>
Lookup<T> FindOrMake(engine::Object* (*container)()) {
    if (T* found = engine::Engine::current().FindComponent<T>()) return {found, false};
    engine::Object* parent = container();
    if (!parent) return {};
    engine::Object* holder = engine::Object::Create(ShortTypeName<T>(), parent);
    return {holder->AddComponent<T>(), true};
}

}  // namespace singleton_detail

template <class T>
class GlobalSingletonBehaviour : public engine::Component {
public:
    // The live instance; else, unless one was destroyed in this run, one found in the loaded scenes or made
    // under "Singletons". Once the instance is destroyed this is null for the rest of the run.
    static T* current() {
        State& s = state().get();
        if (T* live = s.current.get()) return live;
        if (s.destroyed || engine::Engine::shuttingDown()) return nullptr;
        return Load();
    }
    static void Initialize() {
        State& s = state().get();
        if (s.current || s.destroyed || engine::Engine::shuttingDown()) return;
        s.current = Load();
    }
    static bool destroyed() { return state().get().destroyed; }

protected:
    void Awake() final { SetUp(); }
    void OnDestroy() final {
        State& s = state().get();
        if (s.current.get() != static_cast<T*>(this)) return;
        s.destroyed = true;
        DoDestroy();
    }
    virtual void DoAwake() {}
    virtual void DoDestroy() {}
    // The name `current` gives the object of an instance it finds or makes; by default the short type name.
    virtual std::string ResolveGameObjectName() const { return ShortTypeName<T>(); }

private:
    struct State {
        engine::Ref<T> current;
        bool destroyed = false;
    };
    static RunScoped<State>& state() {
        static RunScoped<State> s;
        return s;
    }

    // A found instance keeps its place (it ends with its scene); a made one lives under "Singletons".
    static T* Load() {
        T* found = singleton_detail::FindOrMake<T>(&SingletonContainers::Global).instance;
        if (!found) return nullptr;
        auto* base = static_cast<GlobalSingletonBehaviour*>(found);
        found->object()->SetName(base->ResolveGameObjectName());
        base->SetUp();
        return found;
    }

    // A second instance, set up while a live one exists, destroys its whole object.
    void SetUp() {
        if (awaken_) return;
        awaken_ = true;
        State& s = state().get();
        T* self = static_cast<T*>(this);
        if (T* live = s.current.get(); live && live != self) {
            engine::Destroy(object());
            return;
        }
        s.current = self;
        DoAwake();
    }

    bool awaken_ = false;
};

template <class T>
class AutoSingletonBehaviour : public engine::Component {
public:
    // The live instance, else one found in the loaded scenes or made under "AutoSingletons".
    static T* current() {
        State& s = state().get();
        if (T* live = s.current.get()) return live;
        if (engine::Engine::shuttingDown()) return nullptr;
        return Load();
    }

protected:
    void Awake() final { SetUp(); }
    void OnDestroy() final {
        State& s = state().get();
        if (s.current.get() != static_cast<T*>(this)) return;
        s.current.reset();
        DoDestroy();
    }
    virtual void DoAwake() {}
    virtual void DoDestroy() {}
    // The name of an object that `current` makes; by default the short type name.
    virtual std::string ResolveGameObjectName() const { return ShortTypeName<T>(); }

private:
    struct State {
        engine::Ref<T> current;
    };
    static RunScoped<State>& state() {
        static RunScoped<State> s;
        return s;
    }

    // A found instance keeps its name and place.
    static T* Load() {
        auto [found, made] = singleton_detail::FindOrMake<T>(&SingletonContainers::Auto);
        if (!found) return nullptr;
        auto* base = static_cast<AutoSingletonBehaviour*>(found);
        if (made) {
            found->object()->SetName(base->ResolveGameObjectName());
            base->ownsObject_ = true;
        }
        base->SetUp();
        return found;
    }

    // A second instance destroys its object when the base made it, else only itself.
    void SetUp() {
        if (awaken_) return;
        awaken_ = true;
        State& s = state().get();
        T* self = static_cast<T*>(this);
        if (T* live = s.current.get(); live && live != self) {
            if (ownsObject_) engine::Destroy(object());
            else engine::Destroy(this);
            return;
        }
        s.current = self;
        DoAwake();
    }

    bool awaken_ = false;
    bool ownsObject_ = false;
};

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    // The live instance, else one found in the loaded scenes (set up at once if it was not), else null.
    static T* current() {
        State& s = state().get();
        if (T* live = s.current.get()) return live;
        if (engine::Engine::shuttingDown()) return nullptr;
        T* found = engine::Engine::current().FindComponent<T>();
        if (found) static_cast<SingletonBehaviour*>(found)->SetUp();
        return found;
    }

protected:
    void Awake() final { SetUp(); }
    void OnDestroy() final {
        State& s = state().get();
        if (s.current.get() != static_cast<T*>(this)) return;
        s.current.reset();
        DoDestroy();
    }
    virtual void DoAwake() {}
    virtual void DoDestroy() {}

private:
    struct State {
        engine::Ref<T> current;
    };
    static RunScoped<State>& state() {
        static RunScoped<State> s;
        return s;
    }

    // No duplicate check: the instance set up last is current.
    void SetUp() {
        if (awaken_) return;
        awaken_ = true;
        state().get().current = static_cast<T*>(this);
        DoAwake();
    }

    bool awaken_ = false;
};

}  // namespace VoTech
