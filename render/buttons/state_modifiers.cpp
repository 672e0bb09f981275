// State modifiers: the looks they switch between.
#include "render/buttons/state_modifiers.h"

#include <string>

#include "engine/core/object.h"

namespace VoTech {

// Subclasses need no wiring of their own. The handlers call virtual methods, which works because
// they run when a message arrives and not during construction.
VoButtonStateModifier::VoButtonStateModifier(std::string_view special) {
    OnMessage("OnButtonStateNormal", [this](const std::any&) { ShowNormal(); });
    OnMessage(std::string(special), [this](const std::any&) { ShowSpecial(); });
}

VoButtonColorModifier::VoButtonColorModifier(std::string_view special, const char* colorField)
    : VoButtonStateModifier(special), colorField_(colorField) {}

void VoButtonColorModifier::Fields(engine::FieldSet& f) {
    // The field name is kept as a pointer, so it must outlive the modifier; the subclasses pass
    // string literals.
    f("sprite", sprite)("textMesh", textMesh)("normalColor", normalColor)(colorField_, specialColor_);
}

void VoButtonColorModifier::Apply(engine::Color color) {
    if (VoSprite* s = sprite.get()) s->SetColor(color);
    if (VoTextMesh* t = textMesh.get()) t->SetColor(color);
}

void VoButtonOpacityModifier::Fields(engine::FieldSet& f) {
    // Both values are references to members of the subclass, so loading a field here writes
    // straight into, say, its enabledOpacity.
    f("opacityController", opacityController)(normalField_, normal_)(specialField_, special_);
}
void VoButtonOpacityModifier::Apply(float opacity) {
    if (VoOpacityController* c = opacityController.get()) c->SetOpacity(opacity);
}

void VoButtonShiftModifier::Fields(engine::FieldSet& f) { f("target", target)(shiftField_, shift_); }

void VoButtonShiftModifier::Remember() {
    if (engine::Object* t = target.get()) normalPosition_ = t->transform().localPosition();
}
void VoButtonShiftModifier::ShowNormal() {
    engine::Object* t = target.get();
    if (t && normalPosition_) t->transform().SetLocalPosition(*normalPosition_);
}
// The shift is added to the remembered position, not to the current one, so repeated messages do
// not add up: x = 10 with a shift of 3 gives 13 each time. A target that was absent at Awake is
// remembered here instead.
void VoButtonShiftModifier::ShowSpecial() {
    engine::Object* t = target.get();
    if (!t) return;
    if (!normalPosition_) Remember();
    t->transform().SetLocalPosition(*normalPosition_ + shift_);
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
    // The normal material is taken once only, as a later reading could pick up the disabled one. A
    // separate flag records this because the material itself may be null.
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
    // This must come before the change below, or the disabled material would be remembered as the
    // normal one.
    Remember();
    t->ChangeMaterial(disabledMaterial_.Get(material, object()->name() + " disabled material"), true);
}

}  // namespace VoTech
