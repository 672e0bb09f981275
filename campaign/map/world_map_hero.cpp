/*
 * Keeps the hero's figure in step with the node he stands on, his position and his facing.
 * Configure reads the sprite and its scale first, since the later calls rely on them; without a
 * sprite, the facing and animation calls do nothing.
 */
#include "campaign/map/world_map_hero.h"

#include <cmath>

#include "campaign/map/node.h"
#include "campaign/map/world_map_view.h"
#include "engine/core/object.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

void WorldMapHero::Fields(engine::FieldSet& f) {
    f("idleAnimation", idleAnimation)("walkAnimation", walkAnimation)("map", map)("speed", speed);
}

float WorldMapHero::MapHeight() const {
    const WorldMapView* view = map.get();
    return view ? view->size.y : 0.0f;
}

void WorldMapHero::Configure() {
    VoTech::VoSprite* sprite = object()->GetComponent<VoTech::VoSprite>();
    sprite_ = engine::Ref<VoTech::VoSprite>(sprite);
    // The x scale is stored without its sign, so a figure authored at (-2, 1.5) is kept as (2,
    // 1.5) and still faces right for positive x.
    if (sprite) scale_ = {std::fabs(sprite->scale().x), sprite->scale().y};
    const engine::Vec3 p = transform().position();
    SetPosition({p.x, p.y});
}

void WorldMapHero::SetPosition(engine::Vec2 p) {
    // Depth follows from y, so moves must go through here; position() reads this copy, not the
    // transform.
    position_ = {p.x, p.y, MapDepthForY(p.y, MapHeight())};
    transform().SetPosition(position_);
}

void WorldMapHero::SetNode(Node* current, Node* prev, bool setHero) {
    // The old node is cleared before the new one is marked, so setting the same node again leaves
    // it marked.
    if (Node* old = node_.get()) old->SetHasHero(false);
    node_ = engine::Ref<Node>(current);
    prevNode_ = engine::Ref<Node>(prev ? prev : current);
    if (setHero && current) current->SetHasHero(true);
}

void WorldMapHero::SetDirection(engine::Vec2 direction) {
    if (VoTech::VoSprite* sprite = sprite_.get()) sprite->SetScale({direction.x >= 0 ? scale_.x : -scale_.x, scale_.y});
}

void WorldMapHero::SetWalking(float animationSpeed) {
    VoTech::VoSprite* sprite = sprite_.get();
    if (!sprite) return;
    sprite->Play(walkAnimation);
    if (animationSpeed != 1) sprite->Speed(animationSpeed);
}

void WorldMapHero::SetIdle() {
    if (VoTech::VoSprite* sprite = sprite_.get()) sprite->Play(idleAnimation);
}

}  // namespace Kestrava
