// The rules of the arena's lobby, over plain values: where a lobby sends the player as it opens (a run that is
// over goes to the finish screen), what its exit does (a run still at its first wave is kept for later, an
// advanced one is lost), whether its start button may start the wave, how much its button panel shrinks on a
// camera smaller than the design's, and where its shop row stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/saves/arena_session.h"

namespace Kestrava::GameData {
class Player;
}

namespace Kestrava::Arena::Lobby {

inline constexpr std::string_view SceneName = "arena";
inline constexpr std::string_view MainMenuScene = "mainmenu";
inline constexpr std::string_view FinishScene = "arena_finish";
// The shop row stands this share of the way from its anchor's top edge to the top of the screen.
inline constexpr float ShopRowRise = 0.4f;

// Where the lobby goes as it opens: it stays for a run in play, goes to the main menu without a run and to the
// finish screen for a run that is over.
enum class Opening { Stay, MainMenu, Finish };
Opening OpeningOf(const GameData::ArenaSession* session);

// What the exit button does: a run that has not advanced is kept (its stored first wave comes back next time)
// and the main menu opens; leaving an advanced run loses it and opens the finish screen.
enum class Exit { MainMenu, LoseAndFinish };
constexpr Exit ExitOf(bool advanced) { return advanced ? Exit::LoseAndFinish : Exit::MainMenu; }
std::string_view ExitScene(Exit exit);

// The wave may start: some army slot holds a stack with creatures.
bool CanStart(const GameData::Player& hero);

// The panel's scale on a camera whose height is below the design's: (current / original)², when the two
// differ by more than a rounding error; none when the camera is not smaller.
std::optional<float> PanelScale(float originalSize, float currentSize);

// The shop row's y: ShopRowRise of the way from the anchor's top edge to the top of the screen, rounded half
// to even. The anchor's top is its world y plus its sprite area's top (height + y-min) times its world scale.
float AnchorTop(float worldY, float areaY, float areaHeight, float worldScaleY);
float ShopRowY(float anchorTop, float orthographicSize);

// The wave's title, "Arena.BattleTitle" with the wave shown from 1 and the number of waves.
std::string BattleTitle(std::int32_t wave);

}  // namespace Kestrava::Arena::Lobby
