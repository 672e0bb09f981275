// WorldMapHero: the hero's figure on the map. It stands on a node (and remembers the one he came from),
// faces the way he walks, plays its idle or walk animation, and lies deeper the higher it stands on the map
// (z from 50 at the top edge to 40 at the bottom), so that figures lower on the map are drawn in front.
#pragma once

#include <string>

#include "campaign/map/map_camera_rules.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"

namespace VoTech {
class VoSprite;
}

namespace Kestrava {

class Node;
class WorldMapView;

class WorldMapHero final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override { Configure(); }

    void Configure();
    engine::Vec2 position() const { return {position_.x, position_.y}; }
    void SetPosition(engine::Vec2 p);
    void SetNode(Node* current, Node* prev, bool setHero);
    // Faces right for a direction with x of 0 or more, else left (mirrored).
    void SetDirection(engine::Vec2 direction);
    void SetWalking(float animationSpeed);
    void SetIdle();

    Node* node() const { return node_.get(); }
    Node* prevNode() const { return prevNode_.get(); }

    std::string idleAnimation;
    std::string walkAnimation;
    engine::Ref<WorldMapView> map;
    float speed = 200;

private:
    float MapHeight() const;

    engine::Ref<VoTech::VoSprite> sprite_;
    engine::Vec2 scale_{1, 1};  // the figure's authored scale, mirrored while walking left
    engine::Vec3 position_{0, 0, 0};
    engine::Ref<Node> node_;
    engine::Ref<Node> prevNode_;
};

}  // namespace Kestrava
