// The rules of the lobby's shop row, over plain values: what each card shows of its offer, what a tap on it
// does, where the cards stand and how the row comes in (a fade, then the cards turned over one by one). The
// stock rule is the shops' own (campaign/shop/shop_rules.h): a stock of -1 is unlimited, so such a card shows
// no sold-out mark and stays buyable while the gold suffices; the price is always the offer's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "campaign/shop/shop_rules.h"

namespace Kestrava::Arena::ShopRow {

// How long the row fades in, how long one card takes to turn over and the pause between two cards.
inline constexpr float FadeTime = 0.5f;
inline constexpr float TurnTime = 0.5f;
inline constexpr float TurnPause = 0.2f;

// What a card shows of its offer, decided from what the offer says and the hero's gold.
struct CardLook {
    bool hint = false;        // the hint mark and its button
    bool comment = false;     // the comment group
    bool stockLabel = false;  // the stock group, showing the stock
    bool soldOut = false;     // the sold-out mark
    bool free = false;        // the word for free, centred, and no coin; else the price and the coin
    std::int32_t cost = 0;    // the offer's price, whatever its stock
    bool buyEnabled = false;
};
CardLook CardLookOf(const ShopRules::SlotFacts& facts, std::int32_t gold);

// What a tap on a card's buy button does.
enum class BuyTap {
    Ignore,   // no offer, or the row is busy with another offer's routine
    Refresh,  // the gold no longer suffices: only the row is redrawn
    Buy,      // pay, lower a counted stock, run the offer's routine under the row's lock
};
BuyTap OnBuyTap(bool hasOffer, bool rowLocked, std::int32_t gold, std::int32_t cost);
// A hint tap runs the offer's hint routine unless there is no offer or the row is busy.
constexpr bool HintTapRuns(bool hasOffer, bool rowLocked) { return hasOffer && !rowLocked; }

// The row's opacity `elapsed` seconds into its fade.
float RowOpacity(float elapsed);
// When card `index` starts turning over, in seconds from the start of the row's fade.
float CardTurnStart(std::size_t index);

// A card `elapsed` seconds into its turn: the cover narrows to nothing over the first half, the card's face
// shows from the middle on, and the cover widens again over the second half.
struct CardTurn {
    float coverScaleX = 1;
    bool faceShown = false;
    bool done = false;
};
CardTurn CardTurnAt(float elapsed);

}  // namespace Kestrava::Arena::ShopRow
