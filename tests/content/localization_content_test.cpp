// The texts under assets/Localization: every locale has the same ids, and every id that a scene or template
// shows through a localized label exists in every locale.
#include <map>
#include <set>
#include <string>

#include "tests/content/content_fixture.h"

using contenttest::json;
namespace fs = std::filesystem;

namespace {

// Ids of one file: its name, ".", and its keys, nested objects joined by ".".
void Flatten(const json& node, const std::string& prefix, std::set<std::string>& out) {
    for (const auto& [key, value] : node.items()) {
        // The prefix carries the path so far: in a file with the stem Menu, {"a": {"b": "x"}} goes
        // from "Menu." to "Menu.a." and yields "Menu.a.b". An empty object yields no id, and an
        // array counts as a single leaf.
        if (value.is_object()) Flatten(value, prefix + key + ".", out);
        else out.insert(prefix + key);
    }
}

class LocalizationContentTest : public contenttest::ContentTest {
protected:
    // Every locale folder with the ids of its files.
    static std::map<std::string, std::set<std::string>> IdsByLocale() {
        std::map<std::string, std::set<std::string>> out;
        for (const auto& folder : fs::directory_iterator(fs::path(KESTRAVA_ASSETS_DIR) / "Localization")) {
            if (!folder.is_directory()) continue;
            // Indexing creates the entry at once, so a locale folder without files still takes
            // part in the comparison, with an empty set.
            std::set<std::string>& ids = out[folder.path().filename().string()];
            for (const fs::path& file : contenttest::JsonFiles("Localization/" + folder.path().filename().string())) {
                auto description = engine::Resources::LoadJson(contenttest::ResourcePath(file));
                // An ASSERT cannot be used in a function that returns a value, so the condition is
                // tested again below before the file is flattened.
                EXPECT_TRUE(description && description->is_object()) << file;
                if (description && description->is_object()) Flatten(*description, file.stem().string() + ".", ids);
            }
        }
        return out;
    }
};

TEST_F(LocalizationContentTest, EveryLocaleHasTheSameIds) {
    const auto locales = IdsByLocale();
    ASSERT_GE(locales.size(), 2u);
    // The first locale in key order is the reference. Comparing every other one with it in both
    // directions is enough to show that all sets are equal, without trying each pair.
    const auto& [firstCode, first] = *locales.begin();
    for (const auto& [code, ids] : locales) {
        for (const std::string& id : first) EXPECT_TRUE(ids.count(id)) << code << " lacks " << id;
        for (const std::string& id : ids) EXPECT_TRUE(first.count(id)) << firstCode << " lacks " << id;
    }
}

TEST_F(LocalizationContentTest, EveryLocalizedLabelNamesAnIdOfEveryLocale) {
    const auto locales = IdsByLocale();
    int checked = 0;
    for (const fs::path& file : SceneAndTemplateFiles()) {
        // The locale files hold texts, not scene objects, so they are kept out of the walk.
        if (contenttest::ResourcePath(file).rfind("Localization/", 0) == 0) continue;
        auto description = contenttest::LoadFile(file);
        if (!description) continue;
        contenttest::WalkObjects(
            *description, contenttest::ResourcePath(file), "", [&](const contenttest::FoundObject& at) {
                std::string text;
                bool localized = false;
                // The id and the localized flag sit on two components of the same object, in
                // either order, so both are gathered before anything is decided.
                for (const json& c : (*at.object)["components"]) {
                    if (!c.is_object()) continue;
                    const std::string type = c.value("type", std::string());
                    if (type == "TextMesh") text = c.value("text", std::string());
                    if (type == "VoTextMesh") localized = c.value("isLocalized", false);
                }
                // A label that is not localized shows its text as it stands, and an empty one has
                // no id to look up; neither is counted.
                if (!localized || text.empty()) return;
                ++checked;
                for (const auto& [code, ids] : locales)
                    EXPECT_TRUE(ids.count(text)) << at.file << " " << at.path << ": " << code << " has no " << text;
            });
    }
    // At least one label must have reached the lookup, or the loops above would have proved
    // nothing.
    EXPECT_GT(checked, 0);
}

}  // namespace
