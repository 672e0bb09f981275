// Node scripts: visual switches under a node that follow the node's enabled state, their own (in the save,
// `startEnabled` until written) and a check of their own, from their first activation on:
// - VisualScript shows `visual` while in force (hides it with `invertVisual`);
// - FlagVisualScript is a visual script in force only while the story flag `flag` differs from `invertFlag`
//   (a missing flag is false);
// - ParticleScript plays `particle` while in force (stops it with `invert`);
// - TutorialVisualScript shows `visual` while in force and tutorials are on.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/data/record_json.h"

namespace VoTech {
class VoOpacityController;
class ParticleReference;
}  // namespace VoTech

namespace Kestrava {

class Node;

class NodeScript : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("startEnabled", startEnabled); }

    virtual void SetEnabledState(bool /*enabled*/) {}
    virtual bool CheckEnabled() const { return true; }

    bool isEnabled() const;
    // Writes and refreshes only when the value changes.
    void SetScriptEnabled(bool value);
    const GameData::Json* config() const;
    GameData::Json* configW();

    // Once: computes the state in force and applies it.
    void Activate();
    // After activation: applies the state in force when it changed.
    void Refresh();
    bool effectiveEnabled() const { return effectiveEnabled_; }
    bool isActivated() const { return isActivated_; }

    Node* node() const { return node_.get(); }
    void SetNode(Node* node);

    bool startEnabled = true;

private:
    bool Effective() const;

    engine::Ref<Node> node_;
    bool isActivated_ = false;
    bool effectiveEnabled_ = false;
};

class VisualScript : public NodeScript {
public:
    void Fields(engine::FieldSet& f) override;
    void SetEnabledState(bool enabled) override;

    engine::Ref<VoTech::VoOpacityController> visual;
    bool invertVisual = false;
};

class FlagVisualScript final : public VisualScript {
public:
    void Fields(engine::FieldSet& f) override;
    bool CheckEnabled() const override;

    std::string flag;
    bool invertFlag = false;
};

class ParticleScript final : public NodeScript {
public:
    void Fields(engine::FieldSet& f) override;
    void SetEnabledState(bool enabled) override;

    engine::Ref<VoTech::ParticleReference> particle;
    bool invert = false;
};

class TutorialVisualScript final : public NodeScript {
public:
    void Fields(engine::FieldSet& f) override;
    void SetEnabledState(bool enabled) override;

    engine::Ref<VoTech::VoOpacityController> visual;
};

}  // namespace Kestrava
