// SettingsVolumeControl: one row of volume bars between a left and a right arrow. The value is how many bars
// are lit (0 .. the number of bars); an arrow moves it by its button's Index (-1 on the left, +1 on the right)
// and clicks, also when the value stays at either end. A changed value reports onChanged; the bars that change
// between lit and unlit play the lit animation or their own start animation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace VoTech {
class VoButtonBase;
class VoSound;
class VoSprite;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class SettingsVolumeControl : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // Requests the click sound.
    void Awake() override;
    // Binds the arrows and shows the bars of the value.
    void Start() override;
    // Releases the click sound.
    void OnDestroy() override;

    std::int32_t maxValue() const { return static_cast<std::int32_t>(indicators.size()); }
    std::int32_t value() const { return value_; }
    // Clamped to 0 .. maxValue; a change reports onChanged and refreshes the bars.
    void SetValue(std::int32_t value);
    // How many bars are shown lit.
    std::int32_t indicatorValue() const { return indicatorValue_; }

    std::function<void()> onChanged;

    engine::Ref<VoTech::VoSpriteButton> leftButton;
    engine::Ref<VoTech::VoSpriteButton> rightButton;
    std::vector<engine::Ref<VoTech::VoSprite>> indicators;
    std::string indicatorOnSprite;
    std::string clickSoundName;

private:
    void OnClick(VoTech::VoButtonBase* button);
    void RefreshIndicators();

    std::int32_t value_ = 0;
    std::int32_t indicatorValue_ = 0;
    bool started_ = false;
    std::shared_ptr<VoTech::VoSound> clickSound_;
};

}  // namespace Kestrava
