// Singleton bases for plain objects: GlobalSingleton, and the helper-owned GlobalSingleton2 and
// GlobalSingletonWithBehaviour whose hidden helper component under "Singletons" passes them the engine's calls.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/singleton_containers.h"

namespace VoTech {

// A plain object made on first use and kept for the rest of the run. T derives from GlobalSingleton<T> and has
// a constructor without arguments that this base can call.
template <class T>
class GlobalSingleton {
public:
    GlobalSingleton(const GlobalSingleton&) = delete;
    GlobalSingleton& operator=(const GlobalSingleton&) = delete;
    virtual ~GlobalSingleton() = default;

    // The instance, made on first use: stored before Awake runs, so a use inside DoAwake gets the instance
    // under construction. Nothing is made while the engine shuts down (or when there is no engine): then it
    // is null unless an instance was made before.
    static T* current() {
        State& s = state().get();
        if (s.instance) return s.instance.get();
        if (engine::Engine::shuttingDown()) return nullptr;
        s.instance.reset(new T());
        static_cast<GlobalSingleton*>(s.instance.get())->Awake();
        return s.instance.get();
    }
    // Makes the instance now when there is none.
    static void Initialize() { current(); }

    // Runs DoDestroy once; later calls do nothing. The helper of a helper-owned service calls it when its
    // object ends; otherwise it runs when the instance is finally deleted.
    void Destroy() {
        if (isDestroyed_) return;
        isDestroyed_ = true;
        DoDestroy();
    }
    bool isDestroyed() const { return isDestroyed_; }

protected:
    GlobalSingleton() = default;
    // The subclass's initialisation and clean-up, each run once.
    virtual void DoAwake() {}
    virtual void DoDestroy() {}
    virtual void Awake() { DoAwake(); }

private:
    struct Finalize {
        void operator()(T* instance) const {
            static_cast<GlobalSingleton*>(instance)->Destroy();
            delete instance;
        }
    };
    struct State {
        std::unique_ptr<T, Finalize> instance;
    };
    static RunScoped<State>& state() {
        static RunScoped<State> s;
        return s;
    }

    bool isDestroyed_ = false;
};

// The hidden component of a helper-owned service. Subclasses add the engine callbacks their service needs
// and forward them to singleton().
template <class T>
class GlobalSingletonHelper : public engine::Component {
public:
    void Configure(T* singleton) {
        singleton_ = singleton;
        isConfigured_ = true;
    }
    // The service, or null once this helper has let go of it.
    T* singleton() const { return singleton_; }
    bool isConfigured() const { return isConfigured_; }

protected:
    // Enabled again while configured but without its service: the helper's object has no purpose left.
    void OnEnable() final {
        if (isConfigured_ && !singleton_) engine::Destroy(object());
    }
    void OnDestroy() final {
        if (T* s = singleton_) {
            s->Destroy();
            singleton_ = nullptr;
        }
    }

private:
    // A plain pointer is safe here: the service lives for the whole run, longer than its helper.
    T* singleton_ = nullptr;
    bool isConfigured_ = false;
};

// A plain object that owns a helper component on an object of its own under "Singletons". The subclass says
// how the helper is added (AddHelper).
template <class T, class THelper>
class GlobalSingleton2 : public GlobalSingleton<T> {
public:
    // The helper, or null once its object is destroyed.
    THelper* helper() const { return helper_.get(); }

protected:
    void Awake() override {
        if (engine::Object* container = SingletonContainers::Global()) {
            engine::Object* holder = engine::Object::Create(ResolveHelperName(), container);
            // The helper's creation and enable callbacks run during the add, before it is configured.
            THelper* added = AddHelper(holder);
            helper_ = added;
            if (added) added->Configure(static_cast<T*>(this));
        }
        this->DoAwake();
    }
    // The name of the helper's object; by default the short type name of T.
    virtual std::string ResolveHelperName() const { return ShortTypeName<T>(); }
    // Adds the helper component to the given object and returns it.
    virtual THelper* AddHelper(engine::Object* holder) = 0;

private:
    engine::Ref<THelper> helper_;
};

// The same with the helper given by its type.
template <class T, class THelper>
class GlobalSingletonWithBehaviour : public GlobalSingleton2<T, THelper> {
protected:
    THelper* AddHelper(engine::Object* holder) override { return holder->AddComponent<THelper>(); }
};

}  // namespace VoTech
