// The demo's text: a switcher that changes the language every few seconds and localizes its labels again
// (as a language menu would), and floating battle numbers drawn with the bitmap font.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/platform/device.h"
#include "render/text/text_label.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava::Examples {

// Shows each line's key (wrapped at the line's width) when it starts, and every `interval` seconds makes the
// next locale of the table current and shows the keys again.
// When it ends, the language the player had is put back (a device-chosen one stays device-chosen).
class DemoLocaleSwitcher final : public engine::Component {
public:
    struct Line {
        engine::Ref<VoTech::VoTextMesh> label;
        std::string key;
        int wrap = 0;
        void Fields(engine::FieldSet& f) { f("label", label)("key", key)("wrap", wrap); }
    };

    void Fields(engine::FieldSet& f) override { f("interval", interval)("lines", lines); }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float interval = 3;
    std::vector<Line> lines;

private:
    void Next();
    void Show();

    float elapsed_ = 0;
    bool started_ = false;
    engine::SystemLanguage startLocale_ = engine::SystemLanguage::Unknown;
    bool hadPreference_ = false;
};

// Shows the next of `texts` every `interval` seconds on the VoTextLabel of its object, rising by `rise`
// world units and fading out over the interval, as a hit's number does over a stack.
class DemoBattleNumbers final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("texts", texts)("interval", interval)("rise", rise); }
    void Start() override;
    void Update() override;

    std::vector<std::string> texts;
    float interval = 1.5f;
    float rise = 60;

private:
    void Show(float t);

    engine::Ref<VoTech::VoTextLabel> label_;
    engine::Vec3 origin_;
    float elapsed_ = 0;
    std::size_t next_ = 0;
};

// Makes the locale after the current one in the locale table current (the first after the last); the new
// locale, or nothing when the table is empty.
std::optional<engine::SystemLanguage> SwitchToNextLocale();

// Registers the two for scene files.
void RegisterTextDemo();

}  // namespace Kestrava::Examples
