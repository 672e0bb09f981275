/*
 * Holds the current book's number in run-scoped state and derives from it both the product record
 * and the scene names used for loading. A load takes the game's plain scene name, adds the book's
 * prefix where the name calls for one, and hands the result to the engine; the reverse path strips
 * that prefix from the active scene's name. While no book is set the number reads as 0, so lookups
 * already work before Initialize.
 */
#include "model/books/products_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/singleton_containers.h"
#include "model/saves/save.h"

namespace Kestrava::GameData {

namespace {

struct BookState {
    // Empty means that no book was chosen yet, which is kept apart from book 0 so that the first
    // choice is not taken for a change of book.
    std::optional<std::int32_t> currentProduct;
};

VoTech::RunScoped<BookState>& bookState() {
    static VoTech::RunScoped<BookState> s;
    return s;
}

// The first book's achievements, in the order the game lists them.
const std::vector<std::string>& Tome1Achievements() {
    // The position in this list decides the service id in Tome1SocialIds, so inserting or moving
    // an entry shifts the ids of those after it.
    static const std::vector<std::string> ids = {
        "first_follower", "social",  "flawless", "fromm_dead", "arakin_dead", "sigurd_dead", "champion",
        "legend",         "chest",   "chest_3",  "equipped_1", "equipped_2",  "equipped_3",  "skill_1",
        "skill_2",        "skill_3", "speed",    "fire_arrow", "defense",     "inspiration", "fire_rain"};
    return ids;
}

// The ids the first book's entry at the game service is configured with: one per achievement, then the
// arena leaderboard.
std::map<std::string, std::string, std::less<>> Tome1SocialIds() {
    std::map<std::string, std::string, std::less<>> ids;
    int number = 1;
    // Pads the number with zeros to ten digits: 1 gives "KESTRAVA0000000001". The 21 achievements
    // take 1 to 21, which leaves 22 for the arena.
    const auto serviceId = [](int n) {
        std::string digits = std::to_string(n);
        return "KESTRAVA" + std::string(10 - digits.size(), '0') + digits;
    };
    for (const std::string& id : Tome1Achievements()) ids[id] = serviceId(number++);
    ids["arena"] = serviceId(number);
    return ids;
}

std::string ReplaceAll(std::string text, std::string_view what) {
    // An empty pattern is found at every position and erases nothing, so the loop below would
    // never end.
    if (what.empty()) return text;
    // The search resumes where the text was cut, so a match that starts before the cut is not
    // seen: removing "ab" from "aabb" leaves "ab".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

std::string PrefixOf(std::string_view bookText) { return "b" + std::string(bookText) + "_"; }

std::string Resolve(std::string_view name, std::string_view bookText) {
    // Only the beginning is compared, so "mission_3" gets a prefix too. A name that already
    // carries one, such as "b1_worldmap", begins with none of these and is not prefixed twice.
    for (std::string_view scene : ProductsManager::SeparateScenes)
        if (name.starts_with(scene)) return PrefixOf(bookText) + std::string(name);
    return std::string(name);
}

}  // namespace

const std::array<ProductInfo, ProductsManager::ProductCount>& ProductsManager::Products() {
    static const std::array<ProductInfo, ProductCount> products = [] {
        std::array<ProductInfo, ProductCount> p{};
        ProductInfo& tome1 = p[Tome1];
        tome1.Id = Tome1;
        tome1.Path = "Tome 1/";
        tome1.MusicMenu = "Music/Title";
        tome1.MusicTheme = "Music/Theme";
        tome1.LoaderPath = "Tome 1/Prefabs/Loader";
        tome1.MainLoaderPath = "Tome 1/Prefabs/LoaderMain";
        tome1.CreditsPath = "Tome 1/Prefabs/CreditsPopup";
        tome1.AvailableAchievements = Tome1Achievements();
        tome1.SocialIdsMap = Tome1SocialIds();
        tome1.GameCompletedPrefsKey = "HasCompletedGame";
        return p;
    }();
    return products;
}

std::int32_t ProductsManager::CurrentProductId() { return bookState().get().currentProduct.value_or(0); }

void ProductsManager::SetCurrentProductId(std::int32_t id) {
    std::optional<std::int32_t>& current = bookState().get().currentProduct;
    // Going from unset to 0, or from 0 to 0, is no change; 0 to 1 is. The new id is stored before
    // the reload, so code that runs during it already sees the new book.
    const bool changed = current && *current != id;
    current = id;
    if (changed) Save::Reload();
}

void ProductsManager::Initialize() {
    if (!bookState().get().currentProduct) SetCurrentProductId(Tome1);
}

const ProductInfo& ProductsManager::CurrentProduct() {
    const std::int32_t id = CurrentProductId();
    // SetCurrentProductId accepts any number, so the index is checked here; an id outside the
    // table yields the first record, and the caller gets a valid reference.
    return Products()[id >= 0 && id < ProductCount ? static_cast<std::size_t>(id) : 0];
}

const ProductInfo* ProductsManager::GetProduct(std::int32_t id) {
    if (id < 0 || id >= ProductCount) {
        engine::Log::Error("Product index is out of range!");
        return nullptr;
    }
    return &Products()[static_cast<std::size_t>(id)];
}

std::string ProductsManager::ResolveSceneName(std::string_view name) {
    return Resolve(name, std::to_string(CurrentProductId() + 1));
}

std::string ProductsManager::ResolveSceneNameEditor(std::string_view name, std::string_view bookId) {
    // The book id goes into the prefix as given, without the 1 that ResolveSceneName adds: "2"
    // gives "b2_".
    return Resolve(name, bookId);
}

std::string ProductsManager::ReverseResolveName(std::string_view name) {
    // While isOmnibus is false this branch is not taken, and "b1_mainmenu" becomes "mainmenu"
    // through the general rule below.
    if (isOmnibus && name.find("mainmenu") != std::string_view::npos) return ReplaceAll(std::string(name), "omnibus_");
    return ReplaceAll(std::string(name), PrefixOf(std::to_string(CurrentProductId() + 1)));
}

std::string ProductsManager::GetCurrentSceneName() {
    return ReverseResolveName(engine::Engine::current().activeScene().name());
}

bool ProductsManager::LoadLevel(std::string_view name) {
    // The menu is split off because its scene has a name of its own, without a book prefix, when
    // isOmnibus is true.
    if (name == "mainmenu") return LoadMainMenu();
    return engine::Engine::current().LoadScene(ResolveSceneName(name));
}

bool ProductsManager::LoadMainMenu() {
    return engine::Engine::current().LoadScene(isOmnibus ? std::string("omnibus_mainmenu")
                                                         : ResolveSceneName("mainmenu"));
}

engine::AsyncOperation ProductsManager::LoadLevelAsync(std::string_view name) {
    if (name == "mainmenu") return LoadMainMenuAsync();
    return engine::Engine::current().LoadSceneAsync(ResolveSceneName(name));
}

engine::AsyncOperation ProductsManager::LoadMainMenuAsync() {
    return engine::Engine::current().LoadSceneAsync(isOmnibus ? std::string("omnibus_mainmenu")
                                                              : ResolveSceneName("mainmenu"));
}

}  // namespace Kestrava::GameData
