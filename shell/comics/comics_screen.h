// ComicsScreen: the base of the illustrated story screens. Full-screen pages, painted for a 1364 x 768 layout
// and cropped to the screen's shape, cross-fade into one another while a dialogue box tells the story over
// them. A campaign's screen scripts the sequence: which page, which lines, which scene comes next.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoBackgroundArea;
}

namespace Kestrava {

class ChatBase;

class ComicsScreen : public engine::Component {
public:
    static constexpr float PageAspect = 1364.0f / 768.0f;
    // Depth of a page being faded in; the page it covers steps PageStepBack further away.
    static constexpr float NewPageZ = 100;
    static constexpr float PageStepBack = 10;
    // Depth of the dialogue box.
    static constexpr float ChatZ = 50;
    static constexpr float PageFadeTime = 1;
    // While frames take no time at all, a page fade still ends after this many frames.
    static constexpr int MaxPageFadeFrames = 120;

    void Fields(engine::FieldSet& f) override { f("chatPrototype", chatPrototype); }
    void OnDestroy() final;

    // The part of a page that shows on a screen of this aspect (width / height): the middle columns on a
    // narrower screen, the middle rows on a wider one.
    static engine::Rect PageArea(float aspect);

    // A full-screen page of the texture bundle (a resource path) at depth z, under the screen.
    VoTech::VoBackgroundArea* CreateFrame(std::string_view textureBundle, float z);
    VoTech::VoBackgroundArea* CreateFrame(float z);
    // The box from chatPrototype (or the given template) at (0, 0, ChatZ); null (logged) when the template
    // makes no ChatBase.
    ChatBase* OpenChat();
    ChatBase* OpenChat(const engine::Template& prototype);
    // Shows a new page: the first at once, each later one faded in over the current one in PageFadeTime,
    // after which the old page goes. The handle finishes when the new page is current.
    engine::WaitHandle SwitchFrame(std::string_view textureBundle);

    VoTech::VoBackgroundArea* currentFrame() const { return currentFrame_.get(); }

    engine::Template chatPrototype;

protected:
    // When the screen is destroyed: a new texture batch, so the next screen can unload the pages.
    virtual void OnScreenDestroyed();

private:
    engine::Routine PageSwitch(std::string textureBundle);

    engine::Ref<VoTech::VoBackgroundArea> currentFrame_;
};

}  // namespace Kestrava
