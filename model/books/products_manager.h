// ProductsManager: the books the program knows, which one is current, where its own resources lie, and how a
// scene name of the game becomes the name of the current book's scene ("worldmap" -> "b1_worldmap").
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace Kestrava::GameData {

struct ProductInfo {
    std::int32_t Id = 0;
    // The prefix of the book's own resource paths, ending in "/".
    std::string Path;
    std::string MusicMenu;
    std::string MusicTheme;
    std::string LoaderPath;
    std::string MainLoaderPath;
    std::string CreditsPath;
    // The achievements the book reports; others are ignored.
    std::vector<std::string> AvailableAchievements;
    // Achievement and leaderboard ids to the ids the platform's game service knows.
    std::map<std::string, std::string, std::less<>> SocialIdsMap;
    std::string GameCompletedPrefsKey;
};

class ProductsManager {
public:
    static constexpr std::int32_t Tome1 = 0;
    static constexpr std::int32_t Tome2 = 1;
    static constexpr std::int32_t Tome3 = 2;
    static constexpr std::int32_t ProductCount = 3;
    // The scene-name beginnings every book has in its own version.
    static constexpr std::array<std::string_view, 4> SeparateScenes = {"mission", "worldmap", "mainmenu", "comics"};
    // The edition that bundles every book; this one does not.
    static constexpr bool isOmnibus = false;

    static const std::array<ProductInfo, ProductCount>& Products();

    // The current book, 0 while none is set. Changing it from one book to another drops the cached campaign
    // save, so the next Save::Current loads the new book's.
    static std::int32_t CurrentProductId();
    static void SetCurrentProductId(std::int32_t id);
    // Sets the first book when none is set.
    static void Initialize();
    static const ProductInfo& CurrentProduct();
    // Null (and a logged error) for a number out of range.
    static const ProductInfo* GetProduct(std::int32_t id);
    static std::int32_t ResolveCurrentProduct() { return 0; }

    // "b" + (book + 1) + "_" + name for names that begin with one of SeparateScenes; others unchanged.
    static std::string ResolveSceneName(std::string_view name);
    static std::string ResolveSceneNameEditor(std::string_view name, std::string_view bookId);
    // The game's name of a book scene: the current book's prefix removed wherever it stands.
    static std::string ReverseResolveName(std::string_view name);
    static std::string GetCurrentSceneName();

    // "mainmenu" loads the main menu; any other name its book scene. False when the scene does not exist.
    static bool LoadLevel(std::string_view name);
    static bool LoadMainMenu();
    static engine::AsyncOperation LoadLevelAsync(std::string_view name);
    static engine::AsyncOperation LoadMainMenuAsync();
};

}  // namespace Kestrava::GameData
