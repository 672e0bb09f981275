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
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "render/materials/material_source.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"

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

// The opacity of a controller: one value for the normal look and one for the special look. Fields:
// "opacityController" and the two values, named by each modifier.
class VoButtonOpacityModifier : public VoButtonStateModifier {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Ref<VoOpacityController> opacityController;

protected:
    VoButtonOpacityModifier(std::string_view special, const char* normalField, float& normal, const char* specialField,
                            float& specialValue)
        : VoButtonStateModifier(special),
          normalField_(normalField),
          specialField_(specialField),
          normal_(normal),
          special_(specialValue) {}
    void ShowNormal() override { Apply(normal_); }
    void ShowSpecial() override { Apply(special_); }

private:
    void Apply(float opacity);
    const char* normalField_;
    const char* specialField_;
    float& normal_;
    float& special_;
};

// Fields: "opacityController", "enabledOpacity" (1), "disabledOpacity" (0).
class VoSpriteButtonDisabledOpacity final : public VoButtonOpacityModifier {
public:
    VoSpriteButtonDisabledOpacity()
        : VoButtonOpacityModifier("OnButtonStateDisabled", "enabledOpacity", enabledOpacity, "disabledOpacity",
                                  disabledOpacity) {}
    float enabledOpacity = 1;
    float disabledOpacity = 0;
};

// Fields: "opacityController", "hoverOpacity" (1), "normalOpacity" (0).
class VoSpriteButtonHoverOpacity final : public VoButtonOpacityModifier {
public:
    VoSpriteButtonHoverOpacity()
        : VoButtonOpacityModifier("OnButtonStateHover", "normalOpacity", normalOpacity, "hoverOpacity", hoverOpacity) {}
    float hoverOpacity = 1;
    float normalOpacity = 0;
};

// Moves a transform by a shift from the local position remembered at creation. Fields: "target" (an object)
// and "shift" / "tapShift".
class VoButtonShiftModifier : public VoButtonStateModifier {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override { Remember(); }
    engine::Ref<engine::Object> target;

protected:
    VoButtonShiftModifier(std::string_view special, const char* shiftField)
        : VoButtonStateModifier(special), shiftField_(shiftField) {}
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

// Scales a target while pressed, from the scale remembered when it starts. Fields: "target", "tapScale" (1).
template <class Target, class Scale>
class VoButtonTapScaleModifier : public VoButtonStateModifier {
public:
    void Fields(engine::FieldSet& f) override { f("target", target)("tapScale", tapScale); }
    void Start() override { Remember(); }
    engine::Ref<Target> target;
    float tapScale = 1;

protected:
    VoButtonTapScaleModifier() : VoButtonStateModifier("OnButtonStatePressed") {}
    void ShowNormal() override { Show(1); }
    void ShowSpecial() override { Show(tapScale); }
    virtual Scale ReadScale(const Target& t) const = 0;
    virtual void WriteScale(Target& t, Scale scale) const = 0;

private:
    void Remember() {
        if (Target* t = target.get()) normalScale_ = ReadScale(*t);
    }
    void Show(float factor) {
        Target* t = target.get();
        if (!t) return;
        if (!normalScale_) Remember();
        WriteScale(*t, *normalScale_ * factor);
    }
    std::optional<Scale> normalScale_;
};

// Scales a transform (an object's local scale) while pressed.
class VoSpriteButtonTapScale final : public VoButtonTapScaleModifier<engine::Object, engine::Vec3> {
protected:
    engine::Vec3 ReadScale(const engine::Object& t) const override { return t.transform().localScale(); }
    void WriteScale(engine::Object& t, engine::Vec3 scale) const override { t.transform().SetLocalScale(scale); }
};

// Scales a sprite while pressed.
class VoSpriteButtonTapSpriteScale final : public VoButtonTapScaleModifier<VoSprite, engine::Vec2> {
protected:
    engine::Vec2 ReadScale(const VoSprite& t) const override { return t.scale(); }
    void WriteScale(VoSprite& t, engine::Vec2 scale) const override { t.SetScale(scale); }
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
