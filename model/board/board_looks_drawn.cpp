// The board's looks drawn with the framework's sprites, particles and texts: the tiles' accents, borders and
// hiding, the chests' opening, coins and fading, and the jungle traps' cover, trap and dust.
#include "model/board/board_looks_drawn.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "model/board/activatables/activatable.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/data/player_colors.h"
#include "render/particles/particle_reference.h"
#include "render/sprites/sprite.h"
#include "render/text/text_label_base.h"

namespace Kestrava {
namespace {

// Carries out what the board's pieces ask to show by finding a sprite, particle or text component
// on the objects they name and playing, fading or switching it. The lookups give null for a
// missing object or component, and the step that needed it is then skipped, so a piece may lack
// any of its pictures. The class keeps no state of its own: names, start opacities and references
// come from the pieces and sprites, and one shared instance serves them all.
VoTech::VoSprite* SpriteOn(engine::Object* holder) {
    return holder ? holder->GetComponent<VoTech::VoSprite>() : nullptr;
}

VoTech::ParticleReference* ParticlesOn(engine::Object* holder) {
    return holder ? holder->GetComponent<VoTech::ParticleReference>() : nullptr;
}

bool IsSelection(FieldTileAccent a) { return a == FieldTileAccent::Selected || a == FieldTileAccent::SelectedPlayer2; }

void SetOpacityOf(engine::Object* holder, float opacity) {
    if (VoTech::VoSprite* s = SpriteOn(holder)) s->SetOpacity(opacity);
}

}  // namespace

// The accent's number indexes both accentMap and indicatorMap, so the two tables must keep the
// order of the enumeration.
void DrawnBoardLooks::ShowAccent(FieldTile& tile, FieldTileAccent old, FieldTileAccent accent) {
    const auto row = static_cast<std::size_t>(accent);
    if (VoTech::ParticleReference* particles = ParticlesOn(tile.selected.get())) {
        // Stopping comes before starting because a change from Selected to SelectedPlayer2 passes
        // through both branches: particles in the old colour are cleared before the new colour is
        // set and played.
        if (IsSelection(old)) {
            particles->Stop();
            particles->Clear();
        }
        if (IsSelection(accent)) {
            // The selection particles take the colour of the first or the second player.
            particles->SetStartColor(GameData::PlayerColors::Of(accent == FieldTileAccent::Selected ? 0 : 1));
            particles->Play();
        }
    }
    // Selected2 has a particle object of its own, so its effect starts and stops independently of
    // the one above.
    if (VoTech::ParticleReference* second = ParticlesOn(tile.selected2.get())) {
        if (old == FieldTileAccent::Selected2) {
            second->Stop();
            second->Clear();
        }
        if (accent == FieldTileAccent::Selected2) second->Play();
    }
    // The name is built from the start sprite plus the accent's suffix, not from the sprite now
    // playing, so suffixes do not pile up over repeated changes.
    if (VoTech::VoSprite* s = SpriteOn(tile.object())) s->Play(s->startSprite + std::string(FieldTile::accentMap[row]));
    if (VoTech::VoSprite* m = SpriteOn(tile.indicatorSprite.get())) m->Play(FieldTile::indicatorMap[row]);
}

void DrawnBoardLooks::ShowBorder(FieldTile& tile, FieldTileBorder border) {
    if (VoTech::VoSprite* b = SpriteOn(tile.borderSprite.get()))
        b->Play(FieldTile::borderMap[static_cast<std::size_t>(border)]);
}

void DrawnBoardLooks::ShowHidden(FieldTile& tile, bool hidden) {
    // Showing goes back to the sprite's own start opacity, which need not be 1.
    if (VoTech::VoSprite* s = SpriteOn(tile.object())) s->SetOpacity(hidden ? 0 : s->startOpacity);
}

void DrawnBoardLooks::ShowOpened(Chest& chest) {
    if (VoTech::VoSprite* s = SpriteOn(chest.sprite.get())) s->Play(chest.openedAnimation);
}

bool DrawnBoardLooks::startsOpened(const Chest& chest) const {
    const VoTech::VoSprite* s = SpriteOn(chest.sprite.get());
    return s && s->startSprite == chest.openedAnimation;
}

void DrawnBoardLooks::SetOpacity(Chest& chest, float opacity) { SetOpacityOf(chest.sprite.get(), opacity); }

void DrawnBoardLooks::ShowCoins(Chest& chest, FieldTile& where, std::int32_t gold) {
    engine::Object* copy = engine::Engine::current().Instantiate(Chest::CoinsIndicator, where.transform().position());
    auto* indicator = copy ? copy->GetComponent<FieldTileIndicator>() : nullptr;
    // A copy without an indicator component cannot be handed to the tile, so it is destroyed here
    // instead of being left in the scene.
    if (!indicator) {
        if (copy) engine::Destroy(copy);
        return;
    }
    // The amount goes to the label on the copy's first child; without that label the indicator is
    // still added, with its text untouched.
    engine::Object* first = copy->child(0);
    if (auto* label = first ? first->GetComponent<VoTech::VoTextLabelBase>() : nullptr)
        label->SetText(std::to_string(gold));
    where.AddIndicator(indicator, chest.visualHeight);
}

void DrawnBoardLooks::StartDust(JungleTrap& trap) {
    if (VoTech::ParticleReference* particles = ParticlesOn(trap.particleEffect.get())) particles->Play();
}

// Without a particle component the answer is false, so a wait for the dust to settle ends at once.
bool DrawnBoardLooks::dustAlive(const JungleTrap& trap) const {
    VoTech::ParticleReference* particles = ParticlesOn(trap.particleEffect.get());
    return particles && particles->IsAlive();
}

void DrawnBoardLooks::SetCoverOpacity(JungleTrap& trap, float opacity) {
    SetOpacityOf(trap.coverSprite.get(), opacity);
}

void DrawnBoardLooks::RemoveCover(JungleTrap& trap) {
    // The cover's object is switched off, not destroyed.
    if (VoTech::VoSprite* cover = SpriteOn(trap.coverSprite.get())) cover->object()->SetActive(false);
}

void DrawnBoardLooks::SetTrapOpacity(JungleTrap& trap, float opacity) { SetOpacityOf(trap.trapSprite.get(), opacity); }

void DrawnBoardLooks::ShutTrap(JungleTrap& trap) {
    if (VoTech::VoSprite* s = SpriteOn(trap.trapSprite.get())) s->Play(trap.trapSpriteClosed);
}

IBoardLooks& DrawnBoardLooks::instance() {
    // Built on the first call and kept until the program ends, so a pointer to it can be stored.
    static DrawnBoardLooks looks;
    return looks;
}

}  // namespace Kestrava
