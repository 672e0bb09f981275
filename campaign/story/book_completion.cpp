/*
 * Reports achievements first and then writes two preference flags, and each half copes with its
 * own source being absent.
 */
#include "campaign/story/book_completion.h"

#include "framework/prefs/vo_player_prefs.h"
#include "model/books/products_manager.h"
#include "model/saves/save.h"

namespace Kestrava::Tome1 {

void CompleteBook(const std::function<void(const std::string&)>& report) {
    report("sigurd_dead");
    Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current();
    // Without a save this is 0 and just the boss is reported; 1 adds "champion", and 2 adds
    // "champion" and "legend".
    const std::int32_t lowest = save ? save->Progress().minDifficulty() : 0;
    if (lowest > 0) report("champion");
    if (lowest == 2) report("legend");
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) {
        prefs->SetInt(Kestrava::GameData::ProductsManager::CurrentProduct().GameCompletedPrefsKey, 1);
        prefs->SetInt("shouldOpenChapters", 1);
        prefs->Save();
    }
}

}  // namespace Kestrava::Tome1
