// State modifiers: the looks they switch between.
#include "render/buttons/state_modifiers.h"

#include <string>

#include "engine/core/object.h"

namespace VoTech {

VoButtonStateModifier::VoButtonStateModifier(std::string_view special) {
    OnMessage("OnButtonStateNormal", [this](const std::any&) { ShowNormal(); });
    OnMessage(std::string(special), [this](const std::any&) { ShowSpecial(); });
}

VoButtonColorModifier::VoButtonColorModifier(std::string_view special, const char* colorField)
    : VoButtonStateModifier(special), colorField_(colorField) {}

void VoButtonColorModifier::Fields(engine::FieldSet& f) {
    f("sprite", sprite)("textMesh", textMesh)("normalColor", normalColor)(colorField_, specialColor_);
}

void VoButtonColorModifier::Apply(engine::Color color) {
    if (VoSprite* s = sprite.get()) s->SetColor(color);
    if (VoTextMesh* t = textMesh.get()) t->SetColor(color);
}

void VoSpriteButtonDisabledOpacity::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("enabledOpacity", enabledOpacity)("disabledOpacity", disabledOpacity);
}
void VoSpriteButtonDisabledOpacity::ShowNormal() {
    if (VoOpacityController* c = opacityController.get()) c->SetOpacity(enabledOpacity);
}
void VoSpriteButtonDisabledOpacity::ShowSpecial() {
    if (VoOpacityController* c = opacityController.get()) c->SetOpacity(disabledOpacity);
}

void VoSpriteButtonHoverOpacity::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("hoverOpacity", hoverOpacity)("normalOpacity", normalOpacity);
}
void VoSpriteButtonHoverOpacity::ShowNormal() {
    if (VoOpacityController* c = opacityController.get()) c->SetOpacity(normalOpacity);
}
void VoSpriteButtonHoverOpacity::ShowSpecial() {
    if (VoOpacityController* c = opacityController.get()) c->SetOpacity(hoverOpacity);
}

void VoButtonShiftModifier::Fields(engine::FieldSet& f) { f("target", target)(shiftField_, shift_); }

void VoButtonShiftModifier::Remember() {
    if (engine::Object* t = target.get()) normalPosition_ = t->transform().localPosition();
}
void VoButtonShiftModifier::ShowNormal() {
    engine::Object* t = target.get();
    if (t && normalPosition_) t->transform().SetLocalPosition(*normalPosition_);
}
void VoButtonShiftModifier::ShowSpecial() {
    engine::Object* t = target.get();
    if (!t) return;
    if (!normalPosition_) Remember();
    t->transform().SetLocalPosition(*normalPosition_ + shift_);
}

void VoSpriteButtonTapScale::Fields(engine::FieldSet& f) { f("target", target)("tapScale", tapScale); }
void VoSpriteButtonTapScale::Remember() {
    if (engine::Object* t = target.get()) normalScale_ = t->transform().localScale();
}
void VoSpriteButtonTapScale::ShowNormal() {
    engine::Object* t = target.get();
    if (!t) return;
    if (!normalScale_) Remember();
    t->transform().SetLocalScale(*normalScale_);
}
void VoSpriteButtonTapScale::ShowSpecial() {
    engine::Object* t = target.get();
    if (!t) return;
    if (!normalScale_) Remember();
    t->transform().SetLocalScale(*normalScale_ * tapScale);
}

void VoSpriteButtonTapSpriteScale::Fields(engine::FieldSet& f) { f("target", target)("tapScale", tapScale); }
void VoSpriteButtonTapSpriteScale::Remember() {
    if (VoSprite* t = target.get()) normalScale_ = t->scale();
}
void VoSpriteButtonTapSpriteScale::ShowNormal() {
    VoSprite* t = target.get();
    if (!t) return;
    if (!normalScale_) Remember();
    t->SetScale(*normalScale_);
}
void VoSpriteButtonTapSpriteScale::ShowSpecial() {
    VoSprite* t = target.get();
    if (!t) return;
    if (!normalScale_) Remember();
    t->SetScale(*normalScale_ * tapScale);
}

void VoSpriteButtonDisabledSprite::Fields(engine::FieldSet& f) { f("target", target)("animation", animation); }
void VoSpriteButtonDisabledSprite::ShowNormal() {
    if (VoSprite* t = target.get()) t->Play(t->startSprite);
}
void VoSpriteButtonDisabledSprite::ShowSpecial() {
    if (VoSprite* t = target.get()) t->Play(animation);
}

void VoSpriteButtonDisabledMaterial::Fields(engine::FieldSet& f) { f("target", target)("material", material); }
void VoSpriteButtonDisabledMaterial::Remember() {
    if (remembered_) return;
    VoSprite* t = target.get();
    if (!t) return;
    remembered_ = true;
    normalMaterial_ = t->baseMaterial();
    normalMaterialShared_ = !t->baseMaterialInstance;
}
void VoSpriteButtonDisabledMaterial::ShowNormal() {
    VoSprite* t = target.get();
    if (t && remembered_) t->ChangeMaterial(normalMaterial_.get(), normalMaterialShared_);
}
void VoSpriteButtonDisabledMaterial::ShowSpecial() {
    VoSprite* t = target.get();
    if (!t) return;
    Remember();
    t->ChangeMaterial(disabledMaterial_.Get(material, object()->name() + " disabled material"), true);
}

}  // namespace VoTech
