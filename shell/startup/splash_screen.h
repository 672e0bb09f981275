// The splash screens: the pictures "Splash/config.json" names, each faded in over the one before it, held for
// the configured delay, then the next; a tap (when allowed) ends the whole sequence. LoaderPublishersScreen
// fits each picture into the screen without enlarging it and may set the camera's colour;
// LoaderMerrowScreen fills the screen from a 4:3 picture. Both keep only the locales whose "Common" texts
// exist in the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "engine/graphics/camera.h"
#include "shell/startup/splash_configuration.h"

namespace VoTech {
class VoBackgroundArea;
}

namespace Kestrava {

class SplashScreen : public engine::Component {
public:
    static constexpr float CrossFadeTime = 0.5f;

    void Fields(engine::FieldSet& f) override { f("camera", camera); }
    void Awake() override;
    void Start() override;

    // A new "Image" object at (0, 0, 50) showing the picture at this path, sized by the screen's rule.
    VoTech::VoBackgroundArea* CreateImage(const std::filesystem::path& path);
    // Sets `tapped` when taps are allowed and a touch began on the ground layer.
    void CheckTap(bool& tapped) const;

    engine::Ref<engine::Camera> camera;

    float splashDelay() const { return splashDelay_; }
    bool waitForTap() const { return waitForTap_; }
    const std::vector<std::filesystem::path>& splashes() const { return splashes_; }

protected:
    virtual bool usesColor() const = 0;
    // Sizes the picture's area; the texture may be missing.
    virtual void Fit(VoTech::VoBackgroundArea& area, float screenHeight, float aspect) = 0;

private:
    engine::Routine Sequence();

    float splashDelay_ = 3;
    bool waitForTap_ = true;
    std::vector<std::filesystem::path> splashes_;
};

class LoaderPublishersScreen final : public SplashScreen {
protected:
    bool usesColor() const override { return true; }
    void Fit(VoTech::VoBackgroundArea& area, float screenHeight, float aspect) override;
};

class LoaderMerrowScreen final : public SplashScreen {
protected:
    bool usesColor() const override { return false; }
    void Fit(VoTech::VoBackgroundArea& area, float screenHeight, float aspect) override;
};

}  // namespace Kestrava
