/*
 * Plays the campaign as a chain of small steps, each chosen afresh from what the screen shows.
 * Frame first finishes the input begun a frame earlier, then sits out wait_, then tries the
 * ending, comics, battle, windows and map in that order; a step that acts ends the frame. Most
 * steps go through Tap or Back, which set wait_ so that the game can answer before the next
 * choice. Walk picks the hero's next node from name lists that outlive a single map scene, and
 * ArmyWanted decides when the walk is interrupted to rearrange the troops.
 */
#include "app/campaign_autoplay.h"

#include <algorithm>
#include <cctype>

#include "app/autoplay_windows.h"
#include "app/campaign_autoplay_rules.h"
#include "battle/battle_scene.h"
#include "battle/result/battle_end_popup.h"
#include "campaign/events/battle_event.h"
#include "campaign/events/custom_event.h"
#include "campaign/events/dungeon_battle_event.h"
#include "campaign/events/fork_event.h"
#include "campaign/events/message_event.h"
#include "campaign/map/map_graph.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/shop/shop_event.h"
#include "campaign/shop/shop_item_kinds.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_popup_slot.h"
#include "campaign/story/items_tutorial.h"
#include "campaign/story/tome1_hero_windows.h"
#include "campaign/windows/army_popup.h"
#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/hero_popup.h"
#include "campaign/windows/level_up_popup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/player.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/chat/chat_box.h"
#include "shell/comics/comics_screen.h"
#include "shell/main_menu/main_menu_screen.h"
#include "ui/popup.h"
#include "ui/prompt_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava::App {

namespace {

using Kestrava::GameData::Player;

constexpr const char* EndingScene = "comics_end";

// What one stack weighs with what the hero may lead of it.
float StackPower(const Player& hero, const Kestrava::GameData::PlayerArmy& stack) {
    // A stack without a creature, or whose creature costs no leadership, weighs nothing.
    if (!stack.Creature || stack.Creature->leadership <= 0) return 0;
    const std::int32_t led = std::min(stack.Creature->MaxCreaturesFor(hero), stack.Count);
    // With coolness 2, leadership 10, 50 owned and a limit of 30, the weight is 2 * 30 * 10 = 600;
    // the 20 beyond the limit add nothing.
    return stack.Creature->coolness * static_cast<float>(led) * static_cast<float>(stack.Creature->leadership);
}

// The owned stacks to field, by their place in the hero's list.
std::vector<std::size_t> BestArmy(const Player& hero) {
    // Empty entries go in too, as level 1 with weight 0, because the result is read as places in
    // AvailableArmy and skipping one would shift all those after it.
    std::vector<CampaignStack> stacks;
    for (const auto& stack : hero.AvailableArmy())
        stacks.push_back(
            {stack && stack->Creature ? stack->Creature->level : 1, stack ? StackPower(hero, *stack) : 0.0f});
    return ChooseCampaignArmy(stacks, hero.SlotCount(), hero.MaxStars());
}

// The owned stacks and the hero's leadership and stars, as one text that changes whenever they do.
std::string ArmySignature(const Player& hero) {
    // Six stars, five slots and ten of a kind K give "6/5:K=10,". Which stacks are equipped is not
    // part of the text, so ArmyWanted can compare it with the text saved when the army window was
    // last closed.
    std::string signature = std::to_string(hero.MaxStars()) + "/" + std::to_string(hero.SlotCount()) + ":";
    for (const auto& stack : hero.AvailableArmy())
        if (stack && stack->Creature)
            signature += stack->Creature->className + "=" + std::to_string(stack->Count) + ",";
    return signature;
}

// A stack the hero fields, or one that would fit into a free slot under the stars.
bool ArmyTakes(const Player& hero, const Kestrava::GameData::CreatureMetadata& kind) {
    std::int32_t stars = 0, free = 0;
    for (std::int32_t slot = 0; slot < hero.SlotCount(); ++slot) {
        const auto stack = hero.GetEquippedArmy(slot);
        if (!stack || !stack->Creature) {
            ++free;
            continue;
        }
        // A kind already fielded passes at once, whatever the stars and free slots, since more of
        // it joins the same stack.
        if (stack->Creature->className == kind.className) return true;
        stars += stack->Creature->level;
    }
    // With 5 stars and levels 2 and 1 fielded, a free slot takes a level 2 kind (3 + 2 = 5) but
    // not a level 3 one.
    return free > 0 && stars + kind.level <= hero.MaxStars();
}

// An offer the shopper takes: what is free, and troops the army takes while the hero can pay.
bool Wanted(const Kestrava::ShopItem& offer) {
    const Player* hero = Player::Current();
    if (!hero || !offer.CanBeBought() || offer.GetCost() > hero->gold()) return false;
    // Free offers of any kind are taken here. Below, a paid offer that is not troops leaves kind
    // null and is refused.
    if (offer.GetCost() <= 0) return true;
    const auto* troops = dynamic_cast<const Kestrava::CreatureShopItem*>(&offer);
    const auto* kind = troops ? Kestrava::GameData::CreatureMetadata::Find(troops->creature) : nullptr;
    return kind && troops->Owned() < troops->Maximum() && ArmyTakes(*hero, *kind);
}

// Whether the node's shop sells something the shopper takes.
bool ShopNeeded(const Kestrava::Node& node) {
    for (const auto& held : node.events()) {
        const auto* shop = dynamic_cast<const Kestrava::ShopEvent*>(held.get());
        if (!shop || !shop->isEnabled()) continue;
        // Only an amount of exactly zero rules an offer out; a negative one passes.
        for (const Kestrava::ShopItem* offer : shop->Items())
            if (offer && offer->isAvailable() && offer->amount() != 0 && Wanted(*offer)) return true;
    }
    return false;
}

bool HasShop(const Kestrava::Node& node) {
    return std::any_of(node.events().begin(), node.events().end(), [](const auto& held) {
        return dynamic_cast<const Kestrava::ShopEvent*>(held.get()) && held->isEnabled();
    });
}

// Whether something of the story still waits at the node: a battle (not a dungeon's), a story event that
// closes once fired, a notice.
bool StoryWaits(const Kestrava::Node& node) {
    for (const auto& held : node.events()) {
        const Kestrava::NodeEvent* event = held.get();
        // Dungeon battles are dropped before the battle test below, so they cannot count as story
        // even if they pass that cast too. Events marked stayEnabled are not counted either: they
        // would still be enabled after firing, and the node would never stop being due.
        if (!event || !event->isEnabled() || dynamic_cast<const Kestrava::DungeonBattleEvent*>(event)) continue;
        if (const auto* battle = dynamic_cast<const Kestrava::BattleEvent*>(event); battle && !battle->stayEnabled)
            return true;
        if (const auto* custom = dynamic_cast<const Kestrava::CustomEvent*>(event); custom && !custom->stayEnabled)
            return true;
        if (dynamic_cast<const Kestrava::MessageEvent*>(event)) return true;
    }
    return false;
}

// A side battle's mission: "mission2_s1", "mission3_s11", ...
bool SideMission(const std::string& level) {
    // In "mission2_s1" the match is at 8 and the character at 10 is a digit, so it is a side
    // battle; "mission2_start" has a letter there and is not. The size test keeps a name ending in
    // "_s" from being read past its last character.
    const auto at = level.rfind("_s");
    return at != std::string::npos && at + 2 < level.size() && std::isdigit(static_cast<unsigned char>(level[at + 2]));
}

// What the unattended run leaves alone: the dungeons and the side battles; it plays the main story.
bool LeftAlone(const Kestrava::Node& node) {
    return std::any_of(node.events().begin(), node.events().end(), [](const auto& held) {
        if (dynamic_cast<const Kestrava::DungeonBattleEvent*>(held.get())) return true;
        const auto* battle = dynamic_cast<const Kestrava::BattleEvent*>(held.get());
        return battle && SideMission(battle->levelName);
    });
}

// The first window of this type that is ready, or null when there is none; windows still opening
// or closing are passed over.
template <typename T>
T* Ready(engine::Engine& engine) {
    for (T* window : engine.FindComponents<T>())
        if (window->isReady()) return window;
    return nullptr;
}

}  // namespace

bool CampaignAutoplay::Frame() {
    if (quitting_) return true;
    // Counted before the waits below, so the figures logged at the end include the frames spent
    // waiting.
    if (playing_) ++frames_;
    if (playing_ && Kestrava::BattleScene::current()) ++battleFrames_;
    // Finger and back key are let go before the wait is looked at. Otherwise each would stay down
    // for the whole wait and could be taken for a long press.
    if (release_) {
        input_.PointerUp(1, *release_);
        release_.reset();
    }
    if (backHeld_) {
        input_.KeyReleased(engine::kBackKey);
        backHeld_ = false;
    }
    if (wait_ > 0) {
        --wait_;
        // Before the map has first shown, playing_ is false and a waiting frame is left to the
        // plain autoplay.
        return playing_;
    }
    // The ending and the comics are tried before the map test, because comics can come before any
    // map has shown and the main menu has no map at all.
    if (Ending()) return true;
    if (Comics()) return true;
    if (!playing_ && !Kestrava::WorldMap::current()) return false;
    // Never cleared again: between two scenes there may be neither map nor battle, and those
    // frames must still be claimed or the plain autoplay would take over.
    playing_ = true;
    if (Battle() || Windows()) return true;
    if (Kestrava::WorldMap* map = Kestrava::WorldMap::current()) return Map(*map);
    return true;
}

bool CampaignAutoplay::Ending() {
    // The main menu alone is not enough, as it also stands before a campaign begins; ending_
    // requires the closing comics to have been seen.
    if (!ending_ || !engine_.FindComponent<Kestrava::MainMenuScreen>()) return false;
    Quit("autoplay: the campaign is over; the run ends after " + std::to_string(frames_) + " frames (" +
         std::to_string(battleFrames_) + " in battle), " + std::to_string(battles_) + " battles and " +
         std::to_string(chatTaps_) + " taps on the dialogue box");
    return true;
}

bool CampaignAutoplay::Comics() {
    if (!engine_.FindComponent<Kestrava::ComicsScreen>()) return false;
    if (engine_.activeScene().name().ends_with(EndingScene) && !ending_) {
        ending_ = true;
        engine::Log::Info("autoplay: the closing comics");
    }
    // A click types a line out, the next goes on.
    TapAt(input_.FromTopLeft({683, 200}));
    return true;
}

bool CampaignAutoplay::Battle() {
    Kestrava::BattleScene* battle = Kestrava::BattleScene::current();
    if (!battle) {
        inBattle_ = false;
        return false;
    }
    for (VoTech::UnitInfoShortPopup* card : engine_.FindComponents<VoTech::UnitInfoShortPopup>())
        if (card->isReady()) card->Close();
    // True only on a battle's first frame here, so the army is logged once for each battle. The
    // counts are capped at what the hero can lead, not what is owned.
    if (!inBattle_) {
        inBattle_ = true;
        if (const Player* hero = Player::Current()) {
            std::string army;
            for (std::int32_t slot = 0; slot < hero->SlotCount(); ++slot)
                if (const auto stack = hero->GetEquippedArmy(slot); stack && stack->Creature)
                    army += " " + stack->Creature->className + " " +
                            std::to_string(std::min(stack->Count, stack->Creature->MaxCreaturesFor(*hero)));
            engine::Log::Info("autoplay: the hero at level " + std::to_string(hero->level()) + " leads" + army);
        }
    }
    Kestrava::BattleEndPopup* window =
        EndWindowToTap(*battle, windowShown_, EndWindowSeconds, engine_.time().unscaledDeltaTime);
    if (!window) return true;
    ++battles_;
    window->OnButtonOKTap(nullptr);
    // A battle changes the army, the gold and the map: every shop and node is worth another look.
    shopsTried_.clear();
    // visited_ is kept on purpose: a node already stood on becomes due again only if something of
    // the story waits there.
    givenUp_.clear();
    return true;
}

bool CampaignAutoplay::Windows() {
    // The order from here on matters. Windows with an answer of their own come first, the back key
    // for other popups after them, and the dialogue box last, when no popup is left.
    for (VoTech::Popup* window : engine_.FindComponents<VoTech::Popup>())
        if (!window->isReady()) return true;  // still appearing: the next action waits for it
    if (auto* level = Ready<Kestrava::Tome1::UI::LevelUpPopup>(engine_)) {
        if (!level->taken()) TakeLevel(*level);
        wait_ = ActionFrames;
        return true;
    }
    if (auto* card = Ready<VoTech::UnitInfoShortPopup>(engine_)) {
        card->Close();
        wait_ = ActionFrames;
        return true;
    }
    if (auto* question = Ready<VoTech::PromptPopup>(engine_)) {
        // The back key is the way out when the yes button is missing or takes no tap.
        if (!Tap(question->yesButton.get())) Back();
        return true;
    }
    Kestrava::ItemsTutorial* tutorial = Kestrava::Tome1::UI::CurrentItemsTutorial();
    // While the tutorial is under way, the hero window leads to the glowing item slot instead of
    // the army, and the items window wears the new item before it is closed.
    const bool wearing = tutorial && tutorial->underWay();
    if (auto* items = Ready<Kestrava::HeroItemsPopup>(engine_)) {
        // The new item is worn, as the tutorial's arrows show.
        if (wearing && !items->acceptedRow())
            for (const auto& row : items->rows())
                if (row && row->isNew && Tap(row->itemButton.get())) return true;
        Back();
        return true;
    }
    if (auto* army = Ready<Kestrava::ArmyPopup>(engine_)) return Army(*army);
    if (auto* hero = Ready<Kestrava::HeroPopup>(engine_)) {
        if (wearing) {
            for (const auto& slot : hero->slots())
                if (slot && slot->glowing() && Tap(slot->button.get())) return true;
        } else if (ArmyWanted() && Tap(hero->armyButton.get())) {
            return true;
        }
        Back();
        return true;
    }
    if (auto* shop = Ready<Kestrava::ShopPopup>(engine_)) return Shop(*shop);
    // Reward, message and other windows without a branch above end here. Placed earlier, this
    // would close the shop and army windows before they were used.
    if (VoTech::Popup::popupsCount() > 0) {
        Back();
        return true;
    }
    for (Kestrava::ChatBox* chat : engine_.FindComponents<Kestrava::ChatBox>())
        if (chat->isOpened()) {
            ++chatTaps_;
            Back();
            return true;
        }
    return false;
}

bool CampaignAutoplay::Shop(Kestrava::ShopPopup& shop) {
    if (shop.lockCount > 0) return true;
    for (const auto& held : shop.slotList()) {
        Kestrava::ShopPopupItemSlot* slot = held.get();
        const Kestrava::ShopItem* offer = slot ? slot->item.get() : nullptr;
        // One purchase, then a wait: the next pass judges every offer again with the gold and
        // troops as they are by then.
        if (offer && Wanted(*offer) && Tap(slot->buyButton.get())) return true;
    }
    // Noted once nothing more is wanted or can be tapped, which keeps Walk from choosing this shop
    // again until a battle clears the set.
    if (const Kestrava::WorldMap* map = Kestrava::WorldMap::current(); map && map->hero && map->hero->node())
        shopsTried_.insert(map->hero->node()->object()->name());
    Back();
    return true;
}

bool CampaignAutoplay::ArmyWanted() const {
    const Player* hero = Player::Current();
    // An army arranged once is not looked at again until stacks, stars or slots change. If the
    // window could not reach the best army, the hero would otherwise keep reopening it.
    if (!hero || ArmySignature(*hero) == arrangedFor_) return false;
    const std::vector<std::size_t> best = BestArmy(*hero);
    const auto& owned = hero->AvailableArmy();
    for (std::size_t i = 0; i < owned.size(); ++i) {
        const bool chosen = std::find(best.begin(), best.end(), i) != best.end();
        // Differs both ways: a chosen stack still left out, or a fielded one that should make
        // room.
        if (chosen != hero->IsArmyEquipped(owned[i])) return true;
    }
    return false;
}

bool CampaignAutoplay::Army(Kestrava::ArmyPopup& army) {
    Player* hero = Player::Current();
    const auto places = army.stackPlaces();
    // Taps the place showing this stack. When no shown place can be tapped for it, scrolls the
    // list down instead and reports that as the action, so a later call finds the stack further
    // on.
    const auto tapPlace = [&](std::int32_t stack) {
        for (std::size_t p = 0; p < places.size(); ++p)
            if (army.StackAtPlace(static_cast<std::int32_t>(p)) == stack && places[p] && Tap(places[p]->button.get()))
                return true;
        return Tap(army.scrollDownButton.get());
    };
    // The tutorial's own demands come before the free arrangement: first the slot to empty, and
    // the stack to place only once remove is negative.
    if (army.tutorial()) {
        const auto& slots = army.armySlots();
        const std::int32_t remove = army.tutorialRemove();
        if (remove >= 0 && remove < static_cast<std::int32_t>(slots.size()) &&
            slots[static_cast<std::size_t>(remove)] && Tap(slots[static_cast<std::size_t>(remove)]->button.get()))
            return true;
        if (army.tutorialPlace() >= 0 && remove < 0 && tapPlace(army.tutorialPlace())) return true;
    }
    // The count rises before the test, so with a limit of 24 the twenty-fourth call skips
    // arranging and closes the window. This ends the scrolling and tapping when a chosen stack
    // cannot be placed.
    if (hero && ++armyTaps_ < MaxArmyTaps) {
        const std::vector<std::size_t> best = BestArmy(*hero);
        const auto& owned = hero->AvailableArmy();
        // First a stack that stays out leaves its slot, then a chosen one goes into the first free slot.
        const auto& slots = army.armySlots();
        for (std::size_t s = 0; s < slots.size(); ++s) {
            const auto stack = hero->GetEquippedArmy(static_cast<std::int32_t>(s));
            if (!stack || !stack->Creature) continue;
            const auto at = std::find(owned.begin(), owned.end(), stack);
            // A stack not found among the owned ones gets owned.size(), which is no place in the
            // list, so it is taken out like any other that was not chosen.
            const std::size_t index = static_cast<std::size_t>(at - owned.begin());
            if (std::find(best.begin(), best.end(), index) == best.end() && slots[s] && Tap(slots[s]->button.get()))
                return true;
        }
        for (const std::size_t index : best)
            if (!hero->IsArmyEquipped(owned[index]) && tapPlace(static_cast<std::int32_t>(index))) return true;
    }
    // Saved even when the taps ran out, so that an unfinished arrangement is accepted until the
    // army changes.
    if (hero) arrangedFor_ = ArmySignature(*hero);
    armyTaps_ = 0;
    Back();
    return true;
}

bool CampaignAutoplay::Map(Kestrava::WorldMap& map) {
    if (!map.started()) return true;
    // Tested before the map controls. An event that waits for a tap but is no crossroads gets none
    // from here, only another look after the wait.
    if (map.firing().waitingForTap()) {
        // The crossroads: their first way.
        if (auto* fork = dynamic_cast<Kestrava::ForkEvent*>(Kestrava::NodeEvent::current());
            fork && !fork->nodes.empty()) {
            Kestrava::Node* way = fork->nodes.front().node.get();
            engine::Log::Info("autoplay: the crossroads' way to " +
                              (way ? way->object()->name() : std::string("nowhere")));
            map.TapNode(way, false);
        }
        wait_ = ActionFrames;
        return true;
    }
    if (!map.mapControlsEnabled()) {
        // The items tutorial's arrow at the hero button: the only control that takes a tap now.
        const Kestrava::ItemsTutorial* tutorial = Kestrava::Tome1::UI::CurrentItemsTutorial();
        if (tutorial && tutorial->underWay() && VoTech::Popup::popupsCount() == 0) Tap(map.heroMenuButton.get());
        return true;
    }
    if (map.heroMoving()) return true;
    // The army is seen to before the next step, since that step may lead into a battle.
    if (ArmyWanted() && Tap(map.heroMenuButton.get())) return true;
    Walk(map);
    return true;
}

void CampaignAutoplay::Walk(Kestrava::WorldMap& map) {
    const Kestrava::MapSceneGraph& scene = map.sceneGraph();
    Kestrava::Node* here = map.hero ? map.hero->node() : nullptr;
    if (!here) return;
    // Newly enabled nodes are added at the end and none is removed, so the list keeps the order of
    // opening; nodes disabled since are filtered out below.
    for (const auto& held : scene.nodes())
        if (const Kestrava::Node* node = held.get();
            node && node->isEnabled() &&
            std::find(opened_.begin(), opened_.end(), node->object()->name()) == opened_.end())
            opened_.push_back(node->object()->name());
    const std::string hereName = here->object()->name();
    // Arriving counts as progress, so a further tap on the same node starts from a fresh count.
    if (hereName == lastTarget_) idleTaps_ = 0;
    visited_.insert(hereName);
    // Standing at a shop's node is enough to count it as tried, even if its window never opened.
    if (HasShop(*here)) shopsTried_.insert(hereName);

    const Kestrava::MapNodeId from = scene.IdOf(here);
    const Kestrava::MapNodeId previous = map.hero->prevNode() ? scene.IdOf(map.hero->prevNode()) : Kestrava::kNoMapNode;
    std::vector<CampaignNodeView> views;
    std::vector<Kestrava::Node*> nodes;
    for (const std::string& name : opened_) {
        // The lists hold names rather than pointers, because the map scene is left for battles and
        // its nodes have to be looked up again.
        Kestrava::Node* node = map.FindNode(name);
        if (!node || !node->isEnabled() || givenUp_.count(name) || LeftAlone(*node)) continue;
        CampaignNodeView view;
        const bool waits = StoryWaits(*node);
        // No route is sought to the node underfoot. It can be chosen only while its story waits,
        // and a tap on it then sets that off.
        if (node == here) {
            view.reachable = waits;
        } else if (const auto route = Kestrava::FindMapRoute(scene.graph(), from, previous, scene.IdOf(node), false)) {
            view.reachable = true;
            view.steps = static_cast<std::int32_t>(route->size());
        }
        view.due = waits || !visited_.count(name);
        view.shopNeeded = node != here && ShopNeeded(*node);
        view.shopTried = shopsTried_.count(name) > 0;
        views.push_back(view);
        // Filled in step with views, so that the index NextCampaignNode returns fits both.
        nodes.push_back(node);
    }
    const std::optional<std::size_t> next = NextCampaignNode(views, NearShopSteps);
    if (!next) {
        Quit("autoplay: the map leaves the hero nowhere to go from " + hereName + "; the run ends");
        return;
    }
    Kestrava::Node* target = nodes[*next];
    const std::string name = target->object()->name();
    // The first tap on a new target leaves the count at 0. If the hero never arrives, the next
    // three passes raise it to 1, 2 and 3 and tap again, and the following one reaches 4 and gives
    // the node up. Giving up sets no wait, so the next frame chooses anew.
    if (name == lastTarget_ && ++idleTaps_ > MaxIdleTaps) {
        engine::Log::Warning("autoplay: the hero does not get on to " + name + "; it is given up");
        givenUp_.insert(name);
        idleTaps_ = 0;
        return;
    }
    if (name != lastTarget_) {
        idleTaps_ = 0;
        engine::Log::Info("autoplay: the hero makes for " + name);
    }
    lastTarget_ = name;
    map.TapNode(target, false);
    wait_ = ActionFrames;
}

bool CampaignAutoplay::Tap(VoTech::VoButtonBase* button) {
    // A refused tap sends no input and sets no wait, which lets callers try another button or fall
    // back to the back key in the same frame.
    if (!button || !button->IsEnabled || !button->ShouldReceiveInput || !button->object() ||
        !button->object()->activeInHierarchy())
        return false;
    VoTech::VoInputLayer* layer = button->TouchLayer();
    engine::Camera* camera = layer ? layer->camera() : nullptr;
    if (!camera) return false;
    // The touch area is in the button's own space, so its centre goes through the button's
    // transform to the world and through the layer's camera to the screen.
    const engine::Vec2 centre = button->TouchArea.center();
    const engine::Vec3 world = button->object()->transform().TransformPoint({centre.x, centre.y, 0});
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    TapAt({screen.x, screen.y});
    return true;
}

void CampaignAutoplay::TapAt(engine::Vec2 at) {
    input_.PointerDown(1, at);
    // Kept so that the finger lifts exactly where it went down; Frame sends the release on its
    // next call.
    release_ = at;
    wait_ = ActionFrames;
}

void CampaignAutoplay::Back() {
    // Only the press is sent here. backHeld_ makes the next Frame release the key, so the game
    // sees it held across a frame.
    input_.KeyPressed(engine::kBackKey);
    backHeld_ = true;
    wait_ = ActionFrames;
}

void CampaignAutoplay::Quit(const std::string& why) {
    // From now on Frame returns true at once, so neither this player nor the plain autoplay acts
    // while the engine shuts down.
    quitting_ = true;
    engine::Log::Info(why);
    engine_.Quit();
}

}  // namespace Kestrava::App
