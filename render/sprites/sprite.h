// VoSprite: the component that draws frame-animated atlas sprites (creatures, buttons, icons, badges). It
// plays named animations of a sprite bundle on a mesh of its own with a material from the atlas, and offers
// scale, offset, colour and opacity as a leaf of the opacity tree.
//
// A play request does not change the picture at once: it prepares a pending state, which replaces the shown
// one at the sprite's next update or late update (both driven by the sprite manager while the sprite has
// something to do). While it plays, the sprite raises the atlas's frame events and its own "@started",
// "@finished" and "@stopped"; GetCookie gives the pooled handle through which animation code waits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "framework/event.h"
#include "render/layout/sprite_area_source.h"
#include "render/materials/material_source.h"
#include "render/materials/vo_material.h"
#include "render/opacity/opacity_controllable.h"
#include "render/render_types.h"
#include "render/sprites/sprite_bundle.h"
#include "render/sprites/sprite_mesh.h"
#include "render/sprites/sprite_play_state.h"

namespace VoTech {

class VoSprite final : public engine::Component,
                       public IVoOpacityControllable,
                       public IVoOpaque,
                       public IVoSpriteAreaSource {
public:
    static constexpr std::string_view StartedEvent = "@started";
    static constexpr std::string_view FinishedEvent = "@finished";
    static constexpr std::string_view StoppedEvent = "@stopped";

    void Fields(engine::FieldSet& f) override;
    // Finds or adds the mesh filter and renderer and gives them the mesh and material. Once the sprite has
    // started, enabling it again shows the frame it stands on (a panel hidden and shown again shows its
    // icons as they were).
    void OnEnable() override;
    void Start() override { StartStep(); }
    // Empties the mesh filter and renderer and lets the mesh and material go; the play states stay.
    void OnDisable() override;
    void OnDestroy() override;

    // Playing. TryPlay changes nothing for an empty name, no bundle or a name the bundle lacks; Play then
    // prepares a clearing request instead (the sprite shows nothing once it is applied).
    bool Play(std::string_view name);
    bool TryPlay(std::string_view name);
    bool ChangeBundle(std::shared_ptr<VoSpriteBundle> bundle) { return ChangeBundle(std::move(bundle), {}); }
    // Takes the bundle when it is another one, then Play(name) in any case; true when the bundle changed.
    bool ChangeBundle(std::shared_ptr<VoSpriteBundle> bundle, std::string_view name);
    bool HasSprite(std::string_view name);
    // A listener on the pending state when one is ready, else on the shown one; an empty name hears every
    // event. Listeners go with the state they were added to, so they are added after their Play.
    void Event(std::string name, VoSpriteEventCallback callback);
    void SlotHandler(const std::string& name, VoSpriteSlotHandlerCallback callback);
    // Frames per second of the pending (else shown) state; values that give no positive frame time are ignored.
    void Fps(float value);
    // Speed factor of the pending (else shown) state's clock; negative values are ignored, 0 freezes it.
    void Speed(float value);
    float GetTimePerFrame() const;
    VoSpriteAnimationCookie* GetCookie();
    void Preload();
    // Runs the start step when it has not run, then applies pending states until none is left.
    void Apply();
    std::shared_ptr<VoSpriteAnimation> currentAnimation() const;
    int currentFrame() const;

    // Appearance. Setters ignore changes below the epsilon of the framework's conventions.
    engine::Vec2 scale() const { return scaleChanged_ ? scale_ : startScale; }
    void SetScale(engine::Vec2 value);
    engine::Vec2 offset() const { return offsetChanged_ ? offset_ : startOffset; }
    void SetOffset(engine::Vec2 value);
    void SetScaleOffset(engine::Vec2 scale, engine::Vec2 offset);
    engine::Color color() const { return colorChanged_ ? color_ : startColor; }
    void SetColor(engine::Color value);
    float opacity() const override { return opacityChanged_ ? opacity_ : startOpacity; }
    void SetOpacity(float value) override;
    void ControllerOpacityChanged(float value) override;
    float effectiveOpacity() const { return effectiveOpacity_; }
    engine::Rect GetSpriteArea() const override;
    engine::Rect GetSpriteArea(engine::Vec2 scale, engine::Vec2 offset) const;
    // (r, g, b of the colour, the effective opacity): what the mesh carries.
    engine::Color GetMeshColor() const { return {color_.r, color_.g, color_.b, effectiveOpacity_}; }

    // Materials. The base material is the one "baseMaterial" names until ChangeMaterial replaces it; a
    // described one lives as long as the sprite, so a later ChangeMaterial can bring it back.
    engine::Material* baseMaterial();
    void ChangeMaterial(engine::Material* material, bool shared);
    void PushMaterial(engine::Material* material, bool shared);
    void PopMaterial();

    // The sprite manager's registry.
    static void RegisterForUpdate(VoSprite* sprite);
    static void UnregisterForUpdate(VoSprite* sprite);

    // The bundle in use: loaded from spriteBundlePath when first needed and again whenever that path changed.
    std::shared_ptr<VoSpriteBundle> spriteBundle() const;
    // Takes the bundle (and its path) without playing anything, before or after the sprite started; what is
    // shown changes at the next Play.
    void SetSpriteBundle(std::shared_ptr<VoSpriteBundle> bundle);
    // What is drawn now, for tests and tools.
    VoMaterial* material() const { return material_.get(); }
    VoSpriteMesh* mesh() const { return mesh_.get(); }
    const std::optional<VoSpriteInfo>& shownFrame() const { return sprite_; }
    bool isStarted() const { return started_; }
    const VoSpritePlayState& state() const { return state_; }
    const VoSpritePlayState& pendingState() const { return newState_; }

    VoTech::Event<VoSprite*> onAnimationChanged;

    // Authored fields.
    std::string spriteBundlePath;
    std::string startSprite;
    engine::Vec2 startScale{1, 1};
    engine::Vec2 startOffset{0, 0};
    engine::Color startColor{1, 1, 1, 1};
    float startOpacity = 1;
    engine::Ref<VoOpacityController> opacityController;
    nlohmann::json baseMaterialData;  // null, a material path or a description
    bool baseMaterialInstance = false;

private:
    friend class VoSpriteManager;
    struct MaterialPair {
        engine::Ref<engine::Material> material;
        bool shared = false;
    };

    // Sprite manager calls.
    void StartStep();
    void DoUpdate();
    void DoLateUpdate();

    void ApplyPending();
    VoSpritePlayState NewState(std::shared_ptr<VoSpriteAnimation> animation);
    VoSpritePlayState& readyState();  // pending if ready, else current
    void ShowFrame(int index);
    void RecalculateColor();
    void UpdateMaterial(bool rebuild);
    void ReleaseMaterial();
    void ClearVisual();
    void FindVisualComponents();
    void RefreshSlots();
    void Resize();

    mutable std::shared_ptr<VoSpriteBundle> bundle_;
    // The spriteBundlePath that bundle_ was taken for; nothing until it is first needed.
    mutable std::optional<std::string> resolvedPath_;
    VoMaterialSource authoredBaseMaterial_;
    engine::Ref<engine::Material> baseMaterial_;
    bool baseMaterialChanged_ = false;

    bool scaleChanged_ = false;
    engine::Vec2 scale_{0, 0};
    bool offsetChanged_ = false;
    engine::Vec2 offset_{0, 0};
    bool opacityChanged_ = false;
    float opacity_ = 1;
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    bool colorChanged_ = false;
    engine::Color color_{0, 0, 0, 0};
    bool started_ = false;

    VoMaterialPtr material_;
    VoInstanceMaterialPtr instanceMaterial_;
    std::optional<VoSpriteInfo> sprite_;
    std::shared_ptr<VoSpriteAtlas> atlas_;
    std::unique_ptr<VoSpriteMesh> mesh_;
    engine::Ref<engine::MeshFilter> meshFilter_;
    engine::Ref<engine::MeshRenderer> meshRenderer_;
    VoSpritePlayState state_;
    VoSpritePlayState newState_;
    std::unique_ptr<std::vector<MaterialPair>> materialStack_;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
