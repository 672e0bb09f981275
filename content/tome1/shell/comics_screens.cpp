/*
 * Tells two stories as routines, each started by its screen's Start. A page is a fixed run of
 * steps: switch the frame, open a chat box, wait for its lines, close it; each step is awaited, so
 * the order of the code is the order on screen. Both stories take over the loading curtain and
 * lift it only after the first frame is set, and both end by loading the next level.
 */
#include "content/tome1/shell/comics_screens.h"

#include "engine/core/instance.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/books/products_manager.h"
#include "shell/chat/chat_base.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_book_ad.h"

namespace Kestrava::Tome1 {

namespace {

using VoTech::Localization;

// The curtain this screen took over, hidden once the first page stands behind it.
engine::Routine HideCurtain(engine::Ref<Loader> curtain) {
    if (Loader* loader = curtain.get()) co_yield loader->Hide();
}

// One narrated line in a box of its own: open, narrate, close.
engine::Routine Narrate(engine::Ref<ChatBase> chat, std::string key) {
    // Without a box the page goes by unnarrated and the story carries on.
    if (!chat) co_return;
    co_yield chat->SpeakEmptyLocalized(key, 0);
    // Tested again, because the box may have been destroyed while the line was being spoken.
    if (chat) co_yield chat->Close();
}

void PlayTheme() {
    VoTech::VoSoundManager::current()->PlayMusic(Kestrava::GameData::ProductsManager::CurrentProduct().MusicTheme,
                                                 true);
}

}  // namespace

void ComicsScreen1::Fields(engine::FieldSet& f) {
    ComicsScreen::Fields(f);
    f("frame1", frame1)("frame2", frame2)("frame3", frame3);
}

void ComicsScreen1::Start() { StartRoutine(Story(), "Story"); }

engine::Routine ComicsScreen1::Story() {
    engine::Ref<Loader> curtain(Loader::FinishLoading());
    PlayTheme();
    co_yield SwitchFrame(frame1);
    co_yield HideCurtain(curtain);
    co_yield Narrate(OpenChat(), "Comics.Start.1");
    // Comes after the first box has closed, so the theme covers page one and the battle music
    // pages two and three.
    VoTech::VoSoundManager::current()->PlayMusic(BattleMusic, true);
    co_yield SwitchFrame(frame2);
    co_yield Narrate(OpenChat(), "Comics.Start.2");
    co_yield SwitchFrame(frame3);
    co_yield Narrate(OpenChat(), "Comics.Start.3");
    VoTech::VoSoundManager::current()->StopMusic();
    Loader::LoadLevel("worldmap");
}

void ComicsScreen2::Fields(engine::FieldSet& f) {
    ComicsScreen::Fields(f);
    f("bigChatPrototype", bigChatPrototype)("frame1", frame1)("frame2", frame2);
}

void ComicsScreen2::Start() { StartRoutine(Story(), "Story"); }

engine::Routine ComicsScreen2::Story() {
    engine::Ref<Loader> curtain(Loader::FinishLoading());
    PlayTheme();
    co_yield SwitchFrame(frame1);
    co_yield HideCurtain(curtain);
    // One box carries all four lines. If it disappears during a line, the remaining ones are
    // skipped and the story moves on to the second frame.
    if (engine::Ref<ChatBase> chat(OpenChat()); chat) {
        co_yield chat->SpeakRight("face_guardian_snow", Localization::GetMessage("Comics.End.1"), 0);
        if (chat) co_yield chat->SpeakRight("face_guardian_snow", Localization::GetMessage("Comics.End.2"), 0);
        if (chat) co_yield chat->SpeakLeft("face_hero_knight", Localization::GetMessage("Comics.End.3"), 0);
        if (chat) co_yield chat->SpeakLeft("face_footman", Localization::GetMessage("Comics.End.4"), 0);
        if (chat) co_yield chat->Close();
    }
    co_yield SwitchFrame(frame2);
    // The last page opens its box from the screen's own prototype rather than the default one.
    if (engine::Ref<ChatBase> chat(OpenChat(bigChatPrototype)); chat) {
        co_yield chat->SpeakEmpty(Localization::GetMessage("Comics.End.5"), 0);
        if (chat) co_yield chat->Close();
    }
    // The menu's own music takes over from the theme.
    MainMenuBookAd::show() = true;
    Loader::LoadLevel("mainmenu");
}

}  // namespace Kestrava::Tome1
