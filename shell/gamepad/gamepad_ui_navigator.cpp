// GamepadUINavigator: its items, the hover and the directional searches of the three navigators.
#include "shell/gamepad/gamepad_ui_navigator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/object.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_button_handler.h"

namespace Kestrava {

namespace {

using Acceptor = bool (*)(engine::Vec2 origin, engine::Vec2 candidate);
using Comparer = bool (*)(engine::Vec2 origin, engine::Vec2 best, engine::Vec2 candidate);

VoTech::VoInputMode CurrentMode() {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    // Without an input manager the mode is Unknown, so InGamepadMode is false and the hover
    // operations that ask it do nothing.
    return input ? input->mode() : VoTech::VoInputMode::Unknown;
}

bool InGamepadMode() { return CurrentMode() == VoTech::VoInputMode::Gamepad; }

constexpr float kBias = GamepadUINavigator::Bias;
constexpr float kLineBias = GamepadUINavigator::LineBias;

// A candidate lies more than Bias away along the direction's axis, on the direction's side.
const std::array<Acceptor, 5>& Acceptors() {
    // The index is the direction number, and entry 0 is null, so a caller must rule out 0 before
    // calling. From x = 100, direction 1 refuses a candidate at 104 (only 4 away) and accepts one
    // at 106.
    static const std::array<Acceptor, 5> table{
        nullptr,
        [](engine::Vec2 c, engine::Vec2 n) { return std::fabs(c.x - n.x) > kBias && c.x < n.x; },
        [](engine::Vec2 c, engine::Vec2 n) { return std::fabs(c.y - n.y) > kBias && c.y < n.y; },
        [](engine::Vec2 c, engine::Vec2 n) { return std::fabs(c.x - n.x) > kBias && n.x < c.x; },
        [](engine::Vec2 c, engine::Vec2 n) { return std::fabs(c.y - n.y) > kBias && n.y < c.y; },
    };
    return table;
}

// True when the candidate n replaces the best b: the one in line with the origin across the direction's axis,
// else the nearer along it (when they differ by more than Bias), else the nearer across it.
template <bool Horizontal, bool Forward>
bool Compare(engine::Vec2 c, engine::Vec2 b, engine::Vec2 n) {
    // Negative when the candidate has the smaller coordinate, which means nearer for right and up
    // but farther for left and down; Forward picks the reading.
    const float along = Horizontal ? n.x - b.x : n.y - b.y;
    const float bAcross = std::fabs(Horizontal ? b.y - c.y : b.x - c.x);
    const float nAcross = std::fabs(Horizontal ? n.y - c.y : n.x - c.x);
    const bool bInLine = bAcross <= kLineBias, nInLine = nAcross <= kLineBias;
    // Being in line outweighs any distance. Going right from (0, 0), a candidate at (300, 5)
    // replaces a best at (50, 40), since 5 is within LineBias and 40 is not.
    if (bInLine != nInLine) return nInLine;
    if (std::fabs(along) > kBias) return Forward ? along < 0 : along > 0;
    // Reached when both are about equally far along. Going right from (0, 0), (53, 20) replaces
    // (50, 30): they differ by 3 along, and 20 is less than 30 across. An exact tie keeps the
    // earlier item.
    return nAcross < bAcross;
}

const std::array<Comparer, 5>& Comparers() {
    // The order must match Acceptors, entry for entry: right, up, left, down. A swapped pair would
    // filter for one direction and rank for another.
    static const std::array<Comparer, 5> table{nullptr, &Compare<true, true>, &Compare<false, true>,
                                               &Compare<true, false>, &Compare<false, false>};
    return table;
}

}  // namespace

void GamepadUINavigator::Fields(engine::FieldSet& f) {
    f("_buttons", buttons)("cancelButton", cancelButton)("highlight", highlight)("highlightOffset", highlightOffset);
}

void GamepadUINavigator::OnDestroy() {
    // The links hold the connections whose callback points at this navigator, so they are dropped
    // before it goes away.
    links_.clear();
    onChangeFocusButton = nullptr;
}

std::int32_t GamepadUINavigator::GetDirection(engine::Vec2 s) {
    // Both limits are strict. A stick at (0.95, 0.3) gives 1, while (0.95, 0.75) is too diagonal
    // and (0.8, 0) too weak, and both give 0.
    if (s.x > AxisBiasLarge && s.y > -AxisBiasSmall && s.y < AxisBiasSmall) return 1;
    if (s.y > AxisBiasLarge && s.x > -AxisBiasSmall && s.x < AxisBiasSmall) return 2;
    if (s.x < -AxisBiasLarge && s.y > -AxisBiasSmall && s.y < AxisBiasSmall) return 3;
    if (s.y < -AxisBiasLarge && s.x > -AxisBiasSmall && s.x < AxisBiasSmall) return 4;
    return 0;
}

engine::Vec2 GamepadUINavigator::PlaceOf(const Button& item) {
    const engine::Object* o = item.transform.get();
    // An item without an object counts as standing at the world origin, so with nothing hovered
    // the searches start from (0, 0).
    return o ? o->transform().position().xy() : engine::Vec2{0, 0};
}

bool GamepadUINavigator::Usable(const Button& item) {
    const VoTech::VoSpriteButton* b = item.button.get();
    return b && b->isInteractable();
}

std::int32_t GamepadUINavigator::IndexOfButton(const VoTech::VoSpriteButton* button) const {
    // An item whose button has gone also holds null, so a null argument would otherwise match that
    // dead item.
    if (!button) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].button.get() == button) return static_cast<std::int32_t>(i);
    return -1;
}

GamepadUINavigator::Button GamepadUINavigator::LinkButton(VoTech::VoSpriteButton* button,
                                                          VoTech::VoSpriteButton* infoButton, engine::Rect area) {
    if (!button) return {};
    auto* handler = button->object()->GetComponent<GamepadButtonHandler>();
    // An existing handler is reused, so linking a button again does not put a second one on its
    // object. Initialize runs in both cases, with the information button and area of this call.
    if (!handler) handler = button->object()->AddComponent<GamepadButtonHandler>();
    handler->Initialize(button, infoButton, area);
    links_.emplace_back(engine::Ref<VoTech::VoSpriteButton>(button),
                        button->stateChanged.Listen({this, &GamepadUINavigator::OnButtonStateChanged}));
    // The record is only returned; putting it into items_ is the caller's part.
    return {engine::Ref<VoTech::VoSpriteButton>(button), engine::Ref<engine::Object>(button->object()),
            engine::Ref<GamepadButtonHandler>(handler)};
}

void GamepadUINavigator::UnlinkButton(const Button& item) {
    // Links whose button no longer exists are swept out too. ScanHover relies on this, because the
    // item it passes has already lost its button and could not be matched by identity.
    std::erase_if(links_, [&](const auto& link) { return !link.first || link.first == item.button; });
}

void GamepadUINavigator::LoadButtons() {
    items_.clear();
    items_.reserve(buttons.size());
    loaded_ = true;
    for (const engine::Ref<VoTech::VoSpriteButton>& entry : buttons) {
        VoTech::VoSpriteButton* button = entry.get();
        // Empty entries and repeats are skipped: a list of A, null, A, B gives the items A, B, so
        // item indices can differ from those of the authored list.
        if (!button || IndexOfButton(button) >= 0) continue;
        items_.push_back(LinkButton(button, nullptr, {}));
    }
}

void GamepadUINavigator::AddButton(VoTech::VoSpriteButton* button, VoTech::VoSpriteButton* infoButton,
                                   engine::Rect area, std::int32_t insertIndex) {
    // The authored list goes in first. A later LoadButtons would clear the button added here, and
    // insertIndex would count against an incomplete list.
    if (!loaded_) LoadButtons();
    if (!button || IndexOfButton(button) >= 0) return;
    const auto size = static_cast<std::int32_t>(items_.size());
    // With three items, 1 inserts before the second, while 3, 7 and -1 all append.
    const std::int32_t at = insertIndex < 0 || insertIndex > size ? size : insertIndex;
    items_.insert(items_.begin() + at, LinkButton(button, infoButton, area));
}

void GamepadUINavigator::SetCurrentHoveredItem(const Button& item) {
    const VoTech::VoInputMode mode = CurrentMode();
    // The old glyph is hidden before the new one is shown, so setting the same item again still
    // ends with its glyph visible. The old handler is told only while its button exists.
    if (GamepadButtonHandler* old = currentHoveredItem_.handler.get(); old && currentHoveredItem_.button)
        old->ShowGamepadInfoButton(false, mode);
    // The record is copied, so erasing or moving entries of items_ later does not disturb the
    // hovered item.
    currentHoveredItem_ = item;
    if (GamepadButtonHandler* now = item.handler.get(); now && item.button)
        now->ShowGamepadInfoButton(mode == VoTech::VoInputMode::Gamepad, mode);
}

GamepadUINavigator::Button GamepadUINavigator::GetFirst() const {
    for (const Button& item : items_)
        if (const VoTech::VoSpriteButton* b = item.button.get(); b && b->IsEnabled && b->ShouldReceiveInput)
            return item;
    return {};
}

bool GamepadUINavigator::ScanHover() {
    // A current item that is still hovered ends the scan at once, before any dead entries are
    // removed.
    if (const VoTech::VoSpriteButton* b = currentHoveredItem_.button.get(); b && b->isInteractable() && b->isHover())
        return true;
    for (std::size_t i = 0; i < items_.size();) {
        const VoTech::VoSpriteButton* b = items_[i].button.get();
        if (!b) {
            // The link goes first because the argument refers to the element that the next line
            // erases. The index then stays put, since the following item has moved into this
            // position.
            UnlinkButton(items_[i]);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (b->isHover()) {
            SetCurrentHoveredItem(items_[i]);
            return true;
        }
        ++i;
    }
    // With no hovered button left the record is emptied, which lets RefreshHover fall back to the
    // first item.
    SetCurrentHoveredItem({});
    return false;
}

void GamepadUINavigator::SetButtonHover(VoTech::VoSpriteButton* button) {
    if (!loaded_ || !button || !InGamepadMode()) return;
    if (const std::int32_t i = IndexOfButton(button); i >= 0)
        SetCurrentHoveredItem(items_[static_cast<std::size_t>(i)]);
}

void GamepadUINavigator::RefreshHover(bool reset) {
    if (!InGamepadMode()) return;
    for (const Button& item : items_)
        if (GamepadButtonHandler* handler = item.handler.get(); handler && item.button) handler->HideInfoButton();
    ScanHover();
    // The choice is copied before it is set. With reset true the first item wins even when the
    // scan has found a hovered button.
    const Button candidate = currentHoveredItem_.button && !reset ? currentHoveredItem_ : GetFirst();
    SetCurrentHoveredItem(candidate);
}

std::int32_t GamepadUINavigator::FindButtonByDirection(std::int32_t dir) {
    // This guard also keeps the null entry 0 of both tables from being called.
    if (dir < 1 || dir > 4) return -1;
    const Acceptor accept = Acceptors()[static_cast<std::size_t>(dir)];
    const Comparer better = Comparers()[static_cast<std::size_t>(dir)];
    const engine::Vec2 origin = PlaceOf(currentHoveredItem_);
    std::int32_t best = -1;
    engine::Vec2 bestPlace{0, 0};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Button& item = items_[i];
        // With nothing hovered the left side compares with null, so only items without a button
        // match, and live ones stay in the search.
        if (item.button == currentHoveredItem_.button || !Usable(item)) continue;
        const engine::Vec2 p = PlaceOf(item);
        // The comparer runs only once a best exists; before that, bestPlace is a placeholder and
        // not a real position.
        if (accept(origin, p) && (best < 0 || better(origin, bestPlace, p))) {
            best = static_cast<std::int32_t>(i);
            bestPlace = p;
        }
    }
    // The index is passed by reference, so an override can fill it in; the base leaves it at -1.
    // The result is read from best, not from the returned bool.
    if (best < 0) TryToFindScrollButton(best, dir);
    return best;
}

// The scrolling list.

void GamepadUINavigatorScroll::Fields(engine::FieldSet& f) {
    GamepadUINavigator::Fields(f);
    f("upButton", upButton)("downButton", downButton)("stepButton", stepButton);
}

bool GamepadUINavigatorScroll::TryToFindScrollButton(std::int32_t& index, std::int32_t dir) {
    const std::int32_t pos = currentIndex();
    const auto count = static_cast<std::int32_t>(items_.size());
    if (dir == 4) {
        if (VoTech::VoSpriteButton* down = downButton.get(); down && down->isInteractable()) {
            // The target is clamped to the list: with 6 items, position 4 and a step of 2, min(6,
            // 5) gives 5. An empty list gives -1. The target is not tested with Usable here; the
            // driver tests the hovered item on its next frame.
            index = std::min(pos + stepButton, count - 1);
            down->Tap();
            return true;
        }
    } else if (dir == 2) {
        if (VoTech::VoSpriteButton* up = upButton.get(); up && up->isInteractable()) {
            // Position 1 with a step of 2 gives max(-1, 0) = 0. An empty list also gives 0, which
            // Step refuses by its bounds check.
            index = std::max(pos - stepButton, 0);
            up->Tap();
            return true;
        }
    }
    return false;
}

// The grid.

void GamepadUINavigatorTable::Fields(engine::FieldSet& f) {
    GamepadUINavigator::Fields(f);
    f("_expandingArea", expandingArea);
}

std::int32_t GamepadUINavigatorTable::FindButtonByDirection(std::int32_t dir) {
    // This replaces the base search entirely, so its scroll-button fallback does not run for a
    // grid.
    if (dir == 1 || dir == 3) return FindBetterIndexByX(dir);
    if (dir == 2 || dir == 4) return FindBetterIndexByY(dir);
    return -1;
}

std::int32_t GamepadUINavigatorTable::FindBetterIndexByX(std::int32_t dir) const {
    const engine::Vec2 origin = PlaceOf(currentHoveredItem());
    std::int32_t best = -1;
    float bestX = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Button& item = items_[i];
        if (item.button == currentHoveredItem().button || !Usable(item)) continue;
        const engine::Vec2 p = PlaceOf(item);
        // Only the same row counts: from y = 200, items from 185 to 215 are kept, both ends
        // included.
        if (p.y < origin.y - HeightArea || p.y > origin.y + HeightArea) continue;
        if (dir == 1 ? p.x < origin.x : p.x > origin.x) continue;
        // The nearest column wins, which is the smallest x going right and the largest going left.
        // Equal columns keep the earlier item.
        if (best < 0 || (dir == 1 ? p.x < bestX : p.x > bestX)) {
            best = static_cast<std::int32_t>(i);
            bestX = p.x;
        }
    }
    return best;
}

std::int32_t GamepadUINavigatorTable::FindBetterIndexByY(std::int32_t dir) const {
    const engine::Vec2 origin = PlaceOf(currentHoveredItem());
    // Half a row's height: the division below uses 2 * e as the full row.
    const float e = expandingArea;
    // Without a row height every candidate would be zero rows away.
    if (!(e > 0)) return -1;
    std::int32_t best = -1;
    std::int32_t bestRows = 0;
    float bestAcross = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Button& item = items_[i];
        if (item.button == currentHoveredItem().button || !Usable(item)) continue;
        const engine::Vec2 p = PlaceOf(item);
        // The shift by half a row centres the hovered row on the origin, and the cast cuts toward
        // zero. With e = 60 and origin y 300 going down, y 241 gives 119 / 120, so 0 rows, and y
        // 180 gives 1.5, so 1 row. Going up, y 420 gives -1.5, so -1.
        const auto rows = static_cast<std::int32_t>((origin.y + (dir == 4 ? e : -e) - p.y) / (2 * e));
        // Zero is the hovered row itself, and the opposite sign lies behind the direction.
        if (dir == 4 ? rows <= 0 : rows >= 0) continue;
        const std::int32_t distance = std::abs(rows);
        const float across = std::fabs(p.x - origin.x);
        // Rows count before columns: an item one row away and 80 across beats one two rows away
        // and straight in line. Within a row the smaller sideways distance wins.
        if (best < 0 || distance < bestRows || (distance == bestRows && across < bestAcross)) {
            best = static_cast<std::int32_t>(i);
            bestRows = distance;
            bestAcross = across;
        }
    }
    return best;
}

}  // namespace Kestrava
