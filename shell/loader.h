// Loader: the loading curtain, the one way the game changes scenes with a fade. A caller asks for a level by
// plain name (resolved per book); a curtain made from the current book's template fades in over everything,
// survives the scene switch and stays opaque while the new scene prepares itself. The arriving screen takes it
// over with FinishLoading first thing, and hides it (Hide) once its textures and sounds are loaded.
//
// While a curtain is fading in towards a load, or a scene switch is pending, a further LoadLevel or LoadMain
// is ignored (so a double tap never leaves a second curtain over the game), and a curtain takes every touch
// and key from the moment it is made until it is gone.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "engine/graphics/camera.h"

namespace VoTech {
class VoBackgroundArea;
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class LoaderMain;

class Loader : public engine::Component {
public:
    // The character animations, one picked at random for each curtain.
    static constexpr std::array<std::string_view, 5> images = {"farmer", "magician", "robber", "ogrr", "swordman"};
    // The background art's aspect (1364 x 768 pixels).
    static constexpr float BackgroundAspect = 1364.0f / 768.0f;
    static constexpr float FadeInTime = 0.3f;
    static constexpr float FadeOutTime = 0.4f;

    // A curtain from the current book's template that fades in and then loads the level; ignored (the curtain
    // under way is returned) while another load is under way. Null when the template cannot be made.
    static Loader* LoadLevel(std::string_view levelName);
    // The same with the main curtain, which starts from its authored opacities.
    static LoaderMain* LoadMain(std::string_view levelName);
    // The curtain that survived the scene switch; without one, a new opaque curtain.
    static Loader* FinishLoading();
    static Loader* FinishLoadingMain();
    // A curtain without a level: it fades in and stays until hidden.
    static Loader* ShowLoader();
    // Whether a curtain is fading in towards a load or a scene switch is pending.
    static bool IsLoadPending();

    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;

    // Fades the curtain out once its level load was issued, then destroys it. A second call returns a handle
    // that is finished at once.
    engine::WaitHandle Hide();
    // Loads the scene at once and stands opaque.
    void LoadSceneNow(std::string_view sceneName);

    bool isStarted() const { return started_; }
    bool isHiding() const { return hiding_; }
    float foregroundOpacity() const;
    float backgroundOpacity() const;

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoBackgroundArea> background;
    engine::Ref<VoTech::VoSprite> image;
    engine::Ref<engine::Camera> camera;
    std::string levelToLoad;
    bool finishLoading = false;

protected:
    // Fits the background to the camera at this orthographic size.
    virtual void ConfigureBackground(float newSize);
    virtual engine::Routine StartUp();

    static Loader* Create(std::string_view templatePath, std::string_view levelName, bool finish);
    template <class T>
    static T* FindOrCreate(std::string_view templatePath);
    void SetOpacities(float backgroundValue, float foregroundValue);
    // Issues the level load; a load that cannot start is logged and the curtain hides, so it never stays.
    void LoadTheLevel();

private:
    engine::Routine DoHide();

    bool hiding_ = false;
    bool started_ = false;
    engine::Connection touchBlock_;
};

// The curtain of the first big load after start-up.
class LoaderMain : public Loader {
public:
    void Fields(engine::FieldSet& f) override;

    // A label the template authors (no code writes it).
    engine::Ref<engine::Component> loadingLabel;
};

}  // namespace Kestrava
