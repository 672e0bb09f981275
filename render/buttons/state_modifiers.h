// State modifiers: small components on a button's object that change one thing about its look when the
// button announces a state. Each switches between its normal look ("OnButtonStateNormal") and one special
// look; a change between two states other than Normal is announced with "OnButtonStateNormal" first, so a
// modifier never stacks on another's look.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "render/materials/material_source.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/text_mesh.h"

namespace VoTech {

// The common part: answers "OnButtonStateNormal" and one special message.
class VoButtonStateModifier : public engine::Component {
protected:
    explicit VoButtonStateModifier(std::string_view special);
    virtual void ShowNormal() = 0;
    virtual void ShowSpecial() = 0;
};

// A colour on the sprite and on the text mesh (each when set). Fields: "sprite", "textMesh", "normalColor"
// and the special colour ("disabledColor", "hoverColor" or "pressedColor").
class VoButtonColorModifier : public VoButtonStateModifier {
public:
    engine::Ref<VoSprite> sprite;
    engine::Ref<VoTextMesh> textMesh;
    engine::Color normalColor = engine::Color::White();
    void Fields(engine::FieldSet& f) override;

protected:
    VoButtonColorModifier(std::string_view special, const char* colorField);
    void ShowNormal() override { Apply(normalColor); }
    void ShowSpecial() override { Apply(specialColor_); }
    engine::Color specialColor_ = engine::Color::White();

private:
    void Apply(engine::Color color);
    const char* colorField_;
};

class VoSpriteButtonDisabledColor final : public VoButtonColorModifier {
public:
    VoSpriteButtonDisabledColor() : VoButtonColorModifier("OnButtonStateDisabled", "disabledColor") {}
};
class VoSpriteButtonHoverColor final : public VoButtonColorModifier {
public:
    VoSpriteButtonHoverColor() : VoButtonColorModifier("OnButtonStateHover", "hoverColor") {}
};
class VoSpriteButtonTapColor final : public VoButtonColorModifier {
public:
    VoSpriteButtonTapColor() : VoButtonColorModifier("OnButtonStatePressed", "pressedColor") {}
};

// The opacity of a controller. Fields: "opacityController", "enabledOpacity" (1), "disabledOpacity" (0).
class VoSpriteButtonDisabledOpacity final : public VoButtonStateModifier {
public:
    VoSpriteButtonDisabledOpacity() : VoButtonStateModifier("OnButtonStateDisabled") {}
    void Fields(engine::FieldSet& f) override;
    engine::Ref<VoOpacityController> opacityController;
    float enabledOpacity = 1;
    float disabledOpacity = 0;

protected:
    void ShowNormal() override;
    void ShowSpecial() override;
};

// Fields: "opacityController", "hoverOpacity" (1), "normalOpacity" (0).
class VoSpriteButtonHoverOpacity final : public VoButtonStateModifier {
public:
    VoSpriteButtonHoverOpacity() : VoButtonStateModifier("OnButtonStateHover") {}
    void Fields(engine::FieldSet& f) override;
    engine::Ref<VoOpacityController> opacityController;
    float hoverOpacity = 1;
    float normalOpacity = 0;

protected:
    void ShowNormal() override;
    void ShowSpecial() override;
};

// Moves a transform by a shift from the local position remembered at creation. Fields: "target" (an object)
// and "shift" / "tapShift".
class VoButtonShiftModifier : public VoButtonStateModifier {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override { Remember(); }
    engine::Ref<engine::Object> target;

protected:
    VoButtonShiftModifier(std::string_view special, const char* shiftField) : VoButtonStateModifier(special), shiftField_(shiftField) {}
    void ShowNormal() override;
    void ShowSpecial() override;
    engine::Vec3 shift_{};

private:
    void Remember();
    const char* shiftField_;
    std::optional<engine::Vec3> normalPosition_;
};

class VoSpriteButtonDisabledShift final : public VoButtonShiftModifier {
public:
    VoSpriteButtonDisabledShift() : VoButtonShiftModifier("OnButtonStateDisabled", "shift") {}
};
class VoSpriteButtonTapShift final : public VoButtonShiftModifier {
public:
    VoSpriteButtonTapShift() : VoButtonShiftModifier("OnButtonStatePressed", "tapShift") {}
};

// Scales a transform while pressed. Fields: "target" (an object), "tapScale" (1).
class VoSpriteButtonTapScale final : public VoButtonStateModifier {
public:
    VoSpriteButtonTapScale() : VoButtonStateModifier("OnButtonStatePressed") {}
    void Fields(engine::FieldSet& f) override;
    void Start() override { Remember(); }
    engine::Ref<engine::Object> target;
    float tapScale = 1;

protected:
    void ShowNormal() override;
    void ShowSpecial() override;

private:
    void Remember();
    std::optional<engine::Vec3> normalScale_;
};

// Scales a sprite while pressed. Fields: "target" (a sprite), "tapScale" (1).
class VoSpriteButtonTapSpriteScale final : public VoButtonStateModifier {
public:
    VoSpriteButtonTapSpriteScale() : VoButtonStateModifier("OnButtonStatePressed") {}
    void Fields(engine::FieldSet& f) override;
    void Start() override { Remember(); }
    engine::Ref<VoSprite> target;
    float tapScale = 1;

protected:
    void ShowNormal() override;
    void ShowSpecial() override;

private:
    void Remember();
    std::optional<engine::Vec2> normalScale_;
};

// Plays another animation while disabled and the sprite's startSprite otherwise. Fields: "target", "animation".
class VoSpriteButtonDisabledSprite final : public VoButtonStateModifier {
public:
    VoSpriteButtonDisabledSprite() : VoButtonStateModifier("OnButtonStateDisabled") {}
    void Fields(engine::FieldSet& f) override;
    engine::Ref<VoSprite> target;
    std::string animation;

protected:
    void ShowNormal() override;
    void ShowSpecial() override;
};

// Gives the sprite another material while disabled and its own base material back otherwise. Fields:
// "target" (a sprite), "material" (a material path or description).
class VoSpriteButtonDisabledMaterial final : public VoButtonStateModifier {
public:
    VoSpriteButtonDisabledMaterial() : VoButtonStateModifier("OnButtonStateDisabled") {}
    void Fields(engine::FieldSet& f) override;
    void Awake() override { Remember(); }
    engine::Ref<VoSprite> target;
    nlohmann::json material;

protected:
    void ShowNormal() override;
    void ShowSpecial() override;

private:
    void Remember();
    VoMaterialSource disabledMaterial_;
    bool remembered_ = false;
    engine::Ref<engine::Material> normalMaterial_;
    bool normalMaterialShared_ = true;
};

}  // namespace VoTech
