// The generator: every sheet of placeholder art (demo creatures and interface, battle board and effects,
// windows, the end-of-battle window, the settings and credits windows, the battle screen, the abilities' and
// spells' pictures, the first campaign's creatures, items, world map and shops, the loading curtain's figures),
// packed and written with their bundles.
#include "tools/sprites/art/placeholder_art.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "tools/sprites/art/ability_art.h"
#include "tools/sprites/art/arena_art.h"
#include "tools/sprites/art/battle_end_art.h"
#include "tools/sprites/art/board_art.h"
#include "tools/sprites/art/campaign_art.h"
#include "tools/sprites/art/creatures.h"
#include "tools/sprites/art/effects_art.h"
#include "tools/sprites/art/gamepad_art.h"
#include "tools/sprites/art/hero_windows_art.h"
#include "tools/sprites/art/hud_art.h"
#include "tools/sprites/art/interface_art.h"
#include "tools/sprites/art/shop_art.h"
#include "tools/sprites/art/story_art.h"
#include "tools/sprites/art/world_map_art.h"
#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {
namespace {

// Collects animations into named sheets, turns each sheet into three files held in memory, and
// finally writes the whole list to disk. GeneratePlaceholderArt fills one Sheet after another and
// hands it to AddAtlas, which packs it and appends the results to the shared list. The first sheet
// that fails ends the run, and since WritePlaceholderArt generates everything before it opens a
// file, such a failure leaves the disk untouched. Sheet names become file names, so they must
// differ from each other.
bool AddAtlas(const Sheet& sheet, std::vector<GeneratedFile>& files, std::string* error) {
    PackedAtlas packed;
    // Packing and encoding both come before the first push_back, so a failing sheet adds none of
    // its files. The reason in error is left to those two calls.
    if (!PackSheet(sheet, packed, error)) return false;
    auto png = engine::EncodePng(packed.texture, error);
    if (!png) return false;
    // For a sheet named "BattleTiles" the atlas files are "SpriteBundles/Atlases/BattleTiles.png"
    // and ".json", and the bundle is "SpriteBundles/BattleTiles.json". The two JSON files share a
    // name but not a folder, so neither overwrites the other.
    const std::string base = "SpriteBundles/Atlases/" + sheet.name;
    files.push_back({base + ".png", std::vector<unsigned char>(png->begin(), png->end())});
    files.push_back({base + ".json", std::vector<unsigned char>(packed.description.begin(), packed.description.end())});
    // The bundle refers to the atlas by its path without an extension, the stem that the picture
    // and its description have in common.
    const std::string bundle = BundleDescription({base});
    files.push_back(
        {"SpriteBundles/" + sheet.name + ".json", std::vector<unsigned char>(bundle.begin(), bundle.end())});
    return true;
}

// Takes the lists by value so that their animations can be moved out instead of copied with their
// pictures. The fold over the comma operator appends the lists from left to right, so the result
// follows the argument order.
template <class... Lists>
std::vector<SheetAnimation> Join(Lists... lists) {
    std::vector<SheetAnimation> out;
    (out.insert(out.end(), std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end())), ...);
    return out;
}

}  // namespace

bool GeneratePlaceholderArt(std::vector<GeneratedFile>& files, std::string* error) {
    // Whatever the caller had in the list is dropped. After a failure the list still holds the
    // files of the sheets finished before it, so it should be used only when the result is true.
    files.clear();
    Sheet creatures;
    creatures.name = "DemoCreatures";
    creatures.source = "placeholder art: creatures";
    // Animations enter the sheet in the order CreatureKinds lists them. Reordering the kinds can
    // therefore change the generated files even when no drawing has changed.
    for (const std::string& kind : CreatureKinds()) {
        std::vector<SheetAnimation> animations = CreatureAnimations(kind);
        creatures.animations.insert(creatures.animations.end(), std::make_move_iterator(animations.begin()),
                                    std::make_move_iterator(animations.end()));
    }
    if (!AddAtlas(creatures, files, error)) return false;

    Sheet interface;
    interface.name = "DemoInterface";
    interface.source = "placeholder art: interface";
    // C++ does not fix the order in which these four calls run, but Join still places their
    // results as written here.
    interface.animations = Join(ButtonAnimations(), IconAnimations(), TileAnimations(), PanelAnimations());
    if (!AddAtlas(interface, files, error)) return false;

    Sheet board;
    board.name = "BattleTiles";
    board.source = "placeholder art: battle board";
    board.animations = BoardAnimations();
    if (!AddAtlas(board, files, error)) return false;

    Sheet effects;
    effects.name = "BattleEffects";
    effects.source = "placeholder art: battle effects";
    effects.animations = EffectAnimations();
    if (!AddAtlas(effects, files, error)) return false;

    Sheet badges;
    badges.name = "BattleBadges";
    badges.source = "placeholder art: stack badges";
    badges.animations = Join(BadgeAnimations(), EffectVisualAnimations());
    if (!AddAtlas(badges, files, error)) return false;

    Sheet popups;
    popups.name = "PopupInterface";
    popups.source = "placeholder art: windows";
    popups.animations = PopupAnimations();
    if (!AddAtlas(popups, files, error)) return false;

    // The end-of-battle window, for up to five kinds a side and for more.
    for (const bool large : {false, true}) {
        Sheet end;
        // The name has to depend on the size, or both passes would produce the same three paths
        // and the second would replace the first when written.
        end.name = large ? "BattleEnd7" : "BattleEnd5";
        end.source = "placeholder art: end-of-battle window";
        end.animations = BattleEndAnimations(large);
        if (!AddAtlas(end, files, error)) return false;
    }

    Sheet settings;
    settings.name = "SettingsInterface";
    settings.source = "placeholder art: settings and credits windows";
    settings.animations = SettingsAnimations();
    if (!AddAtlas(settings, files, error)) return false;

    Sheet hud;
    hud.name = "BattleInterface";
    hud.source = "placeholder art: battle screen";
    hud.animations = BattleHudAnimations();
    if (!AddAtlas(hud, files, error)) return false;

    Sheet pad;
    pad.name = "GamepadGlyphs";
    pad.source = "placeholder art: pad button glyphs";
    pad.animations = GamepadGlyphAnimations();
    if (!AddAtlas(pad, files, error)) return false;

    Sheet abilities;
    abilities.name = "BattleAbilities";
    abilities.source = "placeholder art: abilities and spells";
    abilities.animations = AbilityIconAnimations();
    if (!AddAtlas(abilities, files, error)) return false;

    Sheet campaignCreatures;
    campaignCreatures.name = "Tome1Creatures";
    campaignCreatures.source = "placeholder art: first campaign creatures";
    for (const std::string& kind : CampaignCreatureKinds()) {
        std::vector<SheetAnimation> animations = CampaignCreatureAnimations(kind);
        campaignCreatures.animations.insert(campaignCreatures.animations.end(),
                                            std::make_move_iterator(animations.begin()),
                                            std::make_move_iterator(animations.end()));
    }
    if (!AddAtlas(campaignCreatures, files, error)) return false;

    Sheet items;
    items.name = "Tome1Items";
    items.source = "placeholder art: first campaign items";
    items.animations = CampaignItemIcons();
    if (!AddAtlas(items, files, error)) return false;

    // The loading curtain's figures: five of the campaign's folk, standing idle, under the curtain's names.
    Sheet loader;
    loader.name = "Tome1Loader";
    loader.source = "placeholder art: loading curtain figures";
    const std::pair<const char*, const char*> figures[] = {
        {"farmer", "peasant"}, {"magician", "healer"}, {"robber", "bandit"}, {"ogrr", "orc"}, {"swordman", "footman"}};
    // In each pair the first name is the one the curtain uses and the second is the campaign
    // creature that is drawn.
    for (const auto& [name, kind] : figures) {
        // The animations are built again here because the earlier ones were moved into the
        // creatures' sheet. The loop works on this fresh list, so it may rename and move its
        // elements.
        for (SheetAnimation& animation : CampaignCreatureAnimations(kind)) {
            // The kind is made a std::string first because two C strings cannot be joined with +.
            // The match is exact, and a kind without such an animation adds nothing and reports no
            // error.
            if (animation.name != std::string(kind) + "_idle") continue;
            // The new name is set after the comparison, which needs the old one, and before the
            // move: "peasant_idle" goes into the sheet as "farmer".
            animation.name = name;
            loader.animations.push_back(std::move(animation));
        }
    }
    if (!AddAtlas(loader, files, error)) return false;

    Sheet worldMap;
    worldMap.name = "Tome1WorldMap";
    worldMap.source = "placeholder art: the first campaign's world map";
    worldMap.animations = WorldMapAnimations();
    if (!AddAtlas(worldMap, files, error)) return false;

    Sheet heroWindows;
    heroWindows.name = "Tome1Windows";
    heroWindows.source = "placeholder art: the hero's level-up, army, hero and items windows";
    heroWindows.animations = HeroWindowsAnimations();
    if (!AddAtlas(heroWindows, files, error)) return false;

    Sheet shop;
    shop.name = "Tome1Shop";
    shop.source = "placeholder art: the shops";
    shop.animations = ShopAnimations();
    if (!AddAtlas(shop, files, error)) return false;

    Sheet story;
    story.name = "Tome1Story";
    story.source = "placeholder art: the first campaign's story";
    story.animations = StoryAnimations();
    if (!AddAtlas(story, files, error)) return false;

    // The arena's extra hero, as the main menu presents it (a robed caster of fire and frost, idling), and the
    // pictures of the arena's screens.
    Sheet arena;
    arena.name = "Tome1Arena";
    arena.source = "placeholder art: the arena's extra hero and screens";
    for (SheetAnimation& animation : CampaignCreatureAnimations("elementalist")) {
        // Only the idle animation is kept, and it loses its suffix just as the loader's figures
        // do.
        if (animation.name != "elementalist_idle") continue;
        animation.name = "elementalist";
        arena.animations.push_back(std::move(animation));
    }
    for (SheetAnimation& animation : ArenaAnimations()) arena.animations.push_back(std::move(animation));
    // This is the last sheet, so its outcome is the outcome of the whole run.
    return AddAtlas(arena, files, error);
}

bool WritePlaceholderArt(const std::string& assetsFolder, std::string* error) {
    // All the output is held in memory before the first write. A write that fails later leaves the
    // files already written in place.
    std::vector<GeneratedFile> files;
    if (!GeneratePlaceholderArt(files, error)) return false;
    for (const GeneratedFile& f : files) {
        const std::filesystem::path target = std::filesystem::path(assetsFolder) / f.path;
        std::error_code ec;
        // The error code overload keeps a failure from throwing. If the folder could not be made,
        // the stream below does not open and the check after the write reports it.
        std::filesystem::create_directories(target.parent_path(), ec);
        // Binary mode stops Windows from expanding line-feed bytes, which would corrupt the PNG
        // files and make the JSON differ between platforms.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        // A stream that failed to open stays failed through the write, so this test catches that
        // case too. The message gives the full target path.
        if (!out) {
            if (error) *error = "cannot write " + target.string();
            return false;
        }
    }
    return true;
}

}  // namespace Kestrava::Tools
