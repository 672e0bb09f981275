// The start-up chain from the first scene to the main menu. Each screen is a component of its own scene; a
// screen that passes on loads the scene after its own in the build list. The order is authored there: the
// first scene (LoaderScreenAndroid), the graphics warm-up (InitGraphicsScreen), a splash screen, the autosave
// notice, the book screen, which opens the main curtain over the "loader" scene; the loader scene
// (LoaderScreen) starts the game's services and loads the main menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class Loader;

// Loads the scene after the active one in the build list; false (logged) when there is none.
bool LoadNextScene();

// The first scene's screen: makes the first book current and passes on at once.
class LoaderScreenAndroid final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
};

// Lets the graphics settle for two frames, then passes on.
class InitGraphicsScreen final : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine WarmUp();
};

// The book screen: opens the main curtain, which fades in and loads the "loader" scene.
class LoaderBookScreen : public engine::Component {
public:
    void Awake() override { OnCreated(); }
    void Start() override { OnSceneStart(); }

protected:
    virtual void OnCreated() {}
    virtual void OnSceneStart();
};

// The loader scene: takes over the main curtain, starts the gamepads, the analytics, the game-service bridge
// and the achievements, and loads the main menu a frame later. The curtain stays up; the main menu hides it.
class LoaderScreen final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("sceneName", sceneName); }
    void Awake() override;
    void Start() override;

    // The current book's game-service id of an achievement or leaderboard; an empty id stays as it is, an id
    // without a mapping gives nothing.
    static std::optional<std::string> ResolveGoogleAchievementId(std::string_view id);

    std::string sceneName;  // authored, not read

private:
    engine::Routine Initialize();

    engine::Ref<Loader> loader_;
};

}  // namespace Kestrava
