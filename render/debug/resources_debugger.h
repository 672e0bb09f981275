// ResourcesDebugger: logs how many textures, materials, meshes and sounds are loaded, after a press held
// still on the ground layer for 2 seconds or on key B; key N dumps the texture list. It runs only where a
// scene holds it.
#pragma once

#include <string>

#include "framework/input/vo_touch_info.h"
#include "framework/singleton_behaviour.h"

namespace VoTech {

class ResourcesDebugger final : public GlobalSingletonBehaviour<ResourcesDebugger> {
public:
    static constexpr float kHoldSeconds = 2;

    // The statistics as one information message.
    void LogStats() const;
    // Its text: a line each, every line ended by a line break.
    static std::string Stats();

    void Update() override;

    bool holdingTouch() const { return touch_.get() != nullptr; }

private:
    void DoDestroy() override { ReleaseTouch(); }
    void ReleaseTouch();
    void CheckKeys() const;

    VoTouchRef touch_;
    float timeLeft_ = 0;
};

}  // namespace VoTech
