/*
 * Works out whether a node script is in force and passes each change on to the visual or particle
 * it controls. Activate applies the first state and Refresh only later differences, so Refresh
 * does nothing until Activate has run. Derived scripts supply the condition in CheckEnabled and
 * the effect in SetEnabledState.
 */
#include "campaign/map/node_scripts.h"

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "engine/core/object.h"
#include "model/saves/save.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"

namespace Kestrava {

void NodeScript::SetNode(Node* node) { node_ = engine::Ref<Node>(node); }

const GameData::Json* NodeScript::config() const {
    const Node* n = node();
    return n ? MapRecord::Script(n->object()->name(), object()->name()) : nullptr;
}

GameData::Json* NodeScript::configW() {
    const Node* n = node();
    return n ? MapRecord::ScriptW(n->object()->name(), object()->name()) : nullptr;
}

bool NodeScript::isEnabled() const { return MapRecord::Enabled(config(), startEnabled); }

void NodeScript::SetScriptEnabled(bool value) {
    // Compares the script's own saved state, not the state in force: a script switched on under a
    // disabled node is written but stays without effect.
    if (value == isEnabled()) return;
    MapRecord::SetEnabled(configW(), value);
    Refresh();
}

// All three must hold: the node's state, the script's own and the derived check.
bool NodeScript::Effective() const {
    const Node* n = node();
    return n && n->isEnabled() && isEnabled() && CheckEnabled();
}

void NodeScript::Activate() {
    if (isActivated_) return;
    isActivated_ = true;
    effectiveEnabled_ = Effective();
    // Applied even when the state is false. The stored value also starts as false, so Refresh
    // would see no change and leave the visual as the scene set it.
    SetEnabledState(effectiveEnabled_);
}

void NodeScript::Refresh() {
    if (!isActivated_) return;
    const bool effective = Effective();
    if (effective == effectiveEnabled_) return;
    effectiveEnabled_ = effective;
    SetEnabledState(effective);
}

void VisualScript::Fields(engine::FieldSet& f) {
    NodeScript::Fields(f);
    f("visual", visual)("invertVisual", invertVisual);
}

void VisualScript::SetEnabledState(bool enabled) {
    // Equal values hide: enabled without inversion gives 1, enabled with inversion 0, and disabled
    // with inversion 1.
    if (VoTech::VoOpacityController* v = visual.get()) v->SetOpacity(enabled == invertVisual ? 0.0f : 1.0f);
}

void FlagVisualScript::Fields(engine::FieldSet& f) {
    VisualScript::Fields(f);
    f("flag", flag)("invertFlag", invertFlag);
}

bool FlagVisualScript::CheckEnabled() const {
    GameData::Save* save = GameData::Save::Current();
    // Without a save the flag counts as false, so the script passes this check only when
    // invertFlag is set.
    const bool value = save && save->Variables().GetFlag(flag);
    return value != invertFlag;
}

void ParticleScript::Fields(engine::FieldSet& f) {
    NodeScript::Fields(f);
    f("particle", particle)("invert", invert);
}

void ParticleScript::SetEnabledState(bool enabled) {
    VoTech::ParticleReference* p = particle.get();
    if (!p) return;
    if (enabled == invert) p->Stop();
    else p->Play();
}

void TutorialVisualScript::Fields(engine::FieldSet& f) {
    NodeScript::Fields(f);
    f("visual", visual);
}

void TutorialVisualScript::SetEnabledState(bool enabled) {
    GameData::Save* save = GameData::Save::Current();
    // No current save counts as tutorials being on.
    const bool tutorials = !(save && save->Progress().disableTutorial);
    if (VoTech::VoOpacityController* v = visual.get()) v->SetOpacity(enabled && tutorials ? 1.0f : 0.0f);
}

}  // namespace Kestrava
