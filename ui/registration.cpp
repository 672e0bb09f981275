// The names scene and template files use for the interface toolkit's components.
#include "engine/core/component_registry.h"
#include "render/render.h"
#include "ui/alert_popup.h"
#include "ui/animated_fader.h"
#include "ui/fly_out.h"
#include "ui/hero_items_popup_attribute.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/movers.h"
#include "ui/panel_slider.h"
#include "ui/popup.h"
#include "ui/prompt_popup.h"
#include "ui/pulses.h"
#include "ui/reward_popup.h"
#include "ui/screen_markers.h"
#include "ui/spinners.h"
#include "ui/sprite_bounce.h"
#include "ui/tooltip.h"
#include "ui/ui.h"
#include "ui/unit_info_full_popup.h"
#include "ui/unit_info_popup.h"
#include "ui/visual_components.h"
#include "ui/water_meshes.h"

namespace VoTech {

// Ties each name used in the files to its C++ type, so it has to run before a scene or template
// using these names is loaded. The names are plain strings: renaming a class breaks the build here
// until the type is changed, but a changed string goes unnoticed by the compiler and no longer
// matches the files.
void RegisterUiComponents() {
    // The render layer's components come first, since the toolkit's windows refer to its sprites
    // and buttons. No pad walk is registered in this function; until RegisterPopupPadWalk is
    // called, WalkByPad does nothing.
    RegisterRenderComponents();
    engine::ComponentRegistry::Register<Popup>("Popup");
    // Also made from code: Popup::AddFade creates a fader through AnimatedFader::Create when none
    // lives.
    engine::ComponentRegistry::Register<AnimatedFader>("AnimatedFader");
    engine::ComponentRegistry::Register<AlertPopup>("AlertPopup");
    // The same text stands in PromptPopup::TypeName, which InstantiatePopup puts in its log
    // message. The two literals are separate, so change them together.
    engine::ComponentRegistry::Register<PromptPopup>("PromptPopup");
    // As with the prompt, InstantiatePopup looks for this exact component on the template's top
    // object and destroys the window if it is not there.
    engine::ComponentRegistry::Register<RewardPopup>("RewardPopup");
    engine::ComponentRegistry::Register<InfoPopup>("InfoPopup");
    engine::ComponentRegistry::Register<ItemInfoPopup>("ItemInfoPopup");
    engine::ComponentRegistry::Register<HeroItemsPopupAttribute>("HeroItemsPopupAttribute");
    engine::ComponentRegistry::Register<Tooltip>("Tooltip");
    engine::ComponentRegistry::Register<FlyOut>("FlyOut");
    engine::ComponentRegistry::Register<UnitInfoShortPopup>("UnitInfoShortPopup");
    engine::ComponentRegistry::Register<UnitInfoFullPopup>("UnitInfoFullPopup");
    engine::ComponentRegistry::Register<UnitInfoFullPopupEffect>("UnitInfoFullPopupEffect");
    engine::ComponentRegistry::Register<BackgroundUVScroll>("BackgroundUVScroll");
    engine::ComponentRegistry::Register<BundleVersion>("BundleVersion");
    engine::ComponentRegistry::Register<ColorPulse>("ColorPulse");
    engine::ComponentRegistry::Register<DestroyParticles>("DestroyParticles");
    engine::ComponentRegistry::Register<Disabler>("Disabler");
    engine::ComponentRegistry::Register<MoveForward>("MoveForward");
    engine::ComponentRegistry::Register<MoveBounce>("MoveBounce");
    engine::ComponentRegistry::Register<MoveGravity>("MoveGravity");
    engine::ComponentRegistry::Register<MoveElliptic>("MoveElliptic");
    engine::ComponentRegistry::Register<MoveSpiral>("MoveSpiral");
    engine::ComponentRegistry::Register<MoveWave>("MoveWave");
    engine::ComponentRegistry::Register<MoveHypotrochoid>("MoveHypotrochoid");
    engine::ComponentRegistry::Register<OceanRenderer>("OceanRenderer");
    engine::ComponentRegistry::Register<OceanMesh>("OceanMesh");
    engine::ComponentRegistry::Register<WaterMesh>("WaterMesh");
    // Their common base, VisiblePulse, has no entry: it leaves Refresh, TakeOrigin and pulseName
    // to the derived classes and cannot be created by itself.
    engine::ComponentRegistry::Register<PositionPulse>("PositionPulse");
    engine::ComponentRegistry::Register<RotationPulse>("RotationPulse");
    engine::ComponentRegistry::Register<ScalePulse>("ScalePulse");
    engine::ComponentRegistry::Register<OpacityPulse>("OpacityPulse");
    engine::ComponentRegistry::Register<Rotation>("Rotation");
    engine::ComponentRegistry::Register<RotationY>("RotationY");
    engine::ComponentRegistry::Register<ScrollTexture>("ScrollTexture");
    engine::ComponentRegistry::Register<SpriteBounce>("SpriteBounce");
    engine::ComponentRegistry::Register<PhoneOffset>("PhoneOffset");
    engine::ComponentRegistry::Register<OnlyTutorial>("OnlyTutorial");
    // A new toolkit component that files should be able to name needs its own entry in this list.
    engine::ComponentRegistry::Register<PanelSlider>("PanelSlider");
}

}  // namespace VoTech
