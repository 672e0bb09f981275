// ArenaSession: one arena run, the survival mode's up to ten waves. The run keeps a save record of its own (a
// new hero with five army slots, 25 stars and 1500 gold plus the bonus the last run left), with the run's
// state, wave and score in the record's variables. While a run exists it is Current, and Save::Current is its
// record: every hero, army, gold and shop operation acts on the arena hero, the campaign's slots are never
// written, and the game is not in story mode.
//
// The record is the save document "Arena", written only by Store (at once, never queued). The arena's
// preferences outlive runs: "Arena.Record" (the best score), "Arena.IsAvailable" (1 open, 0 closed, absent
// never decided) and "Arena.GoldBonus" (gold for the next new run).
//
// The wave's generated shop and enemies, the tables of waves and shops and the start of a wave's battle are
// the arena's own rules (arena/); this is the run's state, which the game below the arena also reads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/data/player_parts.h"
#include "model/data/record_json.h"
#include "model/model_types.h"

namespace Kestrava::GameData {

enum class ArenaSessionState : std::int32_t { InPlay = 0, Lost = 1, Won = 2 };

class ArenaSession final {
public:
    static constexpr std::int32_t WaveCount = 10;
    static constexpr std::int32_t GoldBonusPerRank = 50;
    static constexpr std::int32_t SlotCount = 5;
    static constexpr std::int32_t MaxStars = 25;
    static constexpr std::int32_t StartGold = 1500;
    static constexpr std::string_view GoldBonusKey = "Arena.GoldBonus";
    static constexpr std::string_view RecordKey = "Arena.Record";
    static constexpr std::string_view IsAvailableKey = "Arena.IsAvailable";
    // The document of a run in progress.
    static constexpr std::string_view SaveName = "Arena";
    // The campaign's node and event whose battle opens the arena.
    static constexpr std::string_view UnlockNode = "7";
    static constexpr std::string_view UnlockEvent = "Battle";

    // A new run (not made current): a new hero with the start gold, the pending bonus taken (its preference is
    // deleted, not saved), wave 0.
    ArenaSession();
    ~ArenaSession();
    ArenaSession(const ArenaSession&) = delete;
    ArenaSession& operator=(const ArenaSession&) = delete;

    // The running session, or null (the campaign is being played).
    static ArenaSession* Current();
    // A new run made current. The stored run is deleted, but only one that reads: a document that cannot be
    // read is logged and kept aside, never deleted.
    static ArenaSession* StartNew();
    // The stored run made current (a pending bonus is taken, but the hero's gold is the stored one); null when
    // none is stored or it cannot be read (then it is logged and kept aside, see StartNew).
    static ArenaSession* Continue();
    // Ends the current run. With deleteSave the stored run goes too, unless the run had not advanced (its
    // first wave is resumed next time with the same shop and enemies).
    static void Stop(bool deleteSave);
    // Ends the current run and deletes the stored one, whatever its state (one that cannot be read is kept).
    static void Clear();

    // The best total score, never below 0; setting saves the preferences.
    static std::int32_t Record();
    static void SetRecord(std::int32_t value);
    // Gold for the next new run: 0 or less deletes the preference; the preferences are saved.
    static void SetGoldBonus(std::int32_t gold);

    // Whether the arena is open. `notify` is set only on the call that finds the unlock in a campaign save
    // while the preference had never been written; the preference is written when it was absent or differs.
    // Once known, the answer comes from a cache for the rest of the run.
    static bool CheckAvailable(bool& notify);
    static bool IsAvailable();
    // Opens (or closes) the arena for good: the cache and its preference.
    static void SetAvailable(bool available);

    // The run's own save (a local one: Store writes it, the save manager's queue never does).
    GameData::Save& save() { return *save_; }
    // Writes the document "Arena" at once; false when it was not written (logged by the storage).
    bool Store();

    ArenaSessionState State() const;
    void SetState(ArenaSessionState state);
    // The wave index, 0 to 9 (the player sees Wave() + 1).
    std::int32_t Wave() const;
    void SetWave(std::int32_t wave);
    std::int32_t Score() const;
    void SetScore(std::int32_t score);
    // Won, or past the first wave: such a run cannot be left and resumed without loss.
    bool IsAdvanced() const;

    // A won battle: the score added and the next wave (its shop and enemies to be drawn anew); true when the run
    // is over (the tenth wave won, or the run had already ended, which changes nothing).
    bool Win(std::int32_t score);
    // A lost battle ends a run in play, its score added.
    void Lose(std::int32_t score);

    // The current wave's enemy stacks in placement order (the arena draws or restores them).
    std::vector<PlayerArmy>& EnemyArmy() { return enemyArmy_; }
    const std::vector<PlayerArmy>& EnemyArmy() const { return enemyArmy_; }

    // The run's variables (the record's "variables" object).
    Json& Variables();
    const Json& Variables() const;

private:
    std::int32_t IntVariable(std::string_view key) const;
    void SetIntVariable(std::string_view key, std::int32_t value);

    std::unique_ptr<GameData::Save> save_;
    std::vector<PlayerArmy> enemyArmy_;
};

}  // namespace Kestrava::GameData
