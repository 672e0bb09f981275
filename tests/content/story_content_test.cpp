// The story content: every texture bundle names pictures that exist; every comics screen names pages that
// load at the 1364 × 768 the screens are laid out for, dialogue boxes that make a caption box, and lines that
// every locale has; every caption box makes messages that can show a line and has a layer for its taps; and
// the texts the map screen writes from code and the music the comics play are there.
#include <set>

#include "engine/core/object.h"
#include "engine/graphics/image.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "render/buttons/touch_layer_area.h"
#include "render/materials/texture_bundle.h"
#include "shell/chat/chat_comics.h"
#include "shell/chat/chat_message.h"
#include "tests/content/content_fixture.h"

using contenttest::json;
namespace fs = std::filesystem;

namespace {

// The picture file of a texture resource path; nothing when none exists.
std::optional<std::string> PictureFile(const std::string& path) {
    return engine::Resources::Locate(path, {".png", ".jpg"});
}

// CheckPage and CheckBox fail nothing themselves: they add to the problems and to the checked
// count kept by the base class. A test that calls them has to look at problems at its end, or what
// they found is lost.
class StoryContentTest : public contenttest::ComponentContentTest {
protected:
    // What is wrong with a texture bundle for a page, if anything.
    void CheckPage(const std::string& where, const std::string& bundlePath) {
        // Counted before anything can return early, so the total says how many pages were looked
        // at, good or bad.
        ++checked;
        auto base = VoTech::VoTextureBundleBase::Load(bundlePath);
        // The cast gives a plain pointer into what base holds, so base has to stay in scope while
        // bundle is used. A failed load and a bundle of another type both give null here and share
        // one message.
        auto* bundle = dynamic_cast<VoTech::VoTextureBundle*>(base.get());
        if (!bundle || bundle->textures.empty()) {
            problems.push_back(where + ": \"" + bundlePath + "\" is no texture bundle with a picture");
            return;
        }
        for (const VoTech::VoTextureBundleItem& item : bundle->textures) {
            const std::optional<std::string> file = PictureFile(item.path);
            // With no file there is nothing to read, so a picture that is missing and one that
            // cannot be decoded both arrive at the same message. The size is compared only for a
            // picture that did load.
            const auto image = file ? engine::ReadImageFile(*file, engine::ImageLimits::Content()) : std::nullopt;
            if (!image) problems.push_back(where + ": the page " + item.path + " does not load");
            else if (image->width != 1364 || image->height != 768)
                problems.push_back(where + ": the page " + item.path + " is not 1364 x 768");
        }
    }
    // What is wrong with a dialogue box template, if anything.
    void CheckBox(const std::string& where, const std::string& templatePath) {
        ++checked;
        engine::Object* made = engine_->Instantiate(templatePath, {0, 0, 50});
        auto* box = made ? made->GetComponent<Kestrava::ChatComics>() : nullptr;
        if (!box) {
            problems.push_back(where + ": \"" + templatePath + "\" makes no caption box");
            // The template did make an object, just not a caption box, so it still has to be taken
            // out of the scene before the next check.
            if (made) engine::DestroyAtOnce(made);
            return;
        }
        if (!made->GetComponent<VoTech::TouchLayerArea>())
            problems.push_back(where + ": the box has no TouchLayerArea");
        if (!box->opacityController) problems.push_back(where + ": the box has no opacity controller");
        // The message template is taken from the box itself, so what is tested is what this box
        // would show. If it makes no object, line is null, message is null with it, and the one
        // report below covers both cases.
        engine::Object* line = engine_->Instantiate(box->chatMessagePrototype, {0, 0, 49});
        auto* message = line ? line->GetComponent<Kestrava::ChatMessageEmpty>() : nullptr;
        if (!message) problems.push_back(where + ": the box's message template makes no ChatMessageEmpty");
        else if (!message->text || !message->opacityController || !message->fastForward)
            problems.push_back(where + ": the box's message lacks its text, opacity controller or hint");
        // Both objects were made by this check and are removed by it at once, so the next box is
        // not tested with leftovers in the scene.
        if (line) engine::DestroyAtOnce(line);
        engine::DestroyAtOnce(made);
    }
};

// Bundles are found by the type written in the file and not by folder, so one that is put anywhere
// among the JSON files is checked too.
TEST_F(StoryContentTest, EveryTextureBundleNamesPicturesThatExist) {
    int bundles = 0;
    for (const fs::path& file : contenttest::JsonFiles()) {
        const std::string path = contenttest::ResourcePath(file);
        auto description = engine::Resources::LoadJson(path);
        // The test for an object comes before value(), which throws when the JSON is an array or a
        // plain value.
        if (!description || !description->is_object() || description->value("type", std::string()) != "VoTextureBundle")
            continue;
        ++bundles;
        auto base = VoTech::VoTextureBundleBase::Load(path);
        auto* bundle = dynamic_cast<VoTech::VoTextureBundle*>(base.get());
        ASSERT_NE(bundle, nullptr) << path;
        EXPECT_FALSE(bundle->textures.empty()) << path;
        for (const VoTech::VoTextureBundleItem& item : bundle->textures)
            EXPECT_TRUE(PictureFile(item.path)) << path << " names " << item.path << ", which does not exist";
    }
    EXPECT_GE(bundles, 6);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryContentTest, EveryComicsScreenNamesPagesThatLoadAndBoxesThatMakeACaptionBox) {
    // Takes the names of the screen's fields and checks the paths found in them. The field's name
    // goes into each message, which tells frame1 from frame2 on the same screen.
    const auto check = [&](const json&, const contenttest::FoundObject& at, const json& screen,
                           std::initializer_list<const char*> pages, std::initializer_list<const char*> boxes) {
        const std::string where = at.file + at.path;
        for (const char* page : pages) CheckPage(where + " " + page, screen.value(page, std::string()));
        for (const char* box : boxes) CheckBox(where + " " + box, screen.value(box, std::string()));
    };
    const int opening = ForEach("Kestrava.Tome1.ComicsScreen1",
                                [&](const json& file, const contenttest::FoundObject& at, const json& screen) {
                                    check(file, at, screen, {"frame1", "frame2", "frame3"}, {"chatPrototype"});
                                });
    const int closing = ForEach(
        "Kestrava.Tome1.ComicsScreen2", [&](const json& file, const contenttest::FoundObject& at, const json& screen) {
            check(file, at, screen, {"frame1", "frame2"}, {"chatPrototype", "bigChatPrototype"});
        });
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(closing, 1);
    // The first screen has 3 pages and 1 box, the second 2 pages and 2 boxes, so 4 + 4 = 8 checks.
    // A page or box field added to either list changes this number.
    EXPECT_EQ(checked, 8);
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

TEST_F(StoryContentTest, EveryCaptionBoxMakesMessagesThatCanShowALine) {
    const int boxes = ForEach("ChatComics", [&](const json&, const contenttest::FoundObject& at, const json&) {
        // The file that holds the ChatComics is itself the template to make. CheckBox asks the
        // made object for the component, so it has to be on the template's root.
        CheckBox(at.file + at.path, at.file);
    });
    EXPECT_GE(boxes, 2);
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

TEST_F(StoryContentTest, TheTextsAndMusicTheStoryScreensUseExist) {
    std::vector<std::string> ids;
    // Start has three lines and End five, so eight ids are looked up in each of the two languages.
    for (int i = 1; i <= 3; ++i) ids.push_back("Comics.Start." + std::to_string(i));
    for (int i = 1; i <= 5; ++i) ids.push_back("Comics.End." + std::to_string(i));
    for (engine::SystemLanguage locale : {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        VoTech::Localization::SetCurrentLocale(locale);
        for (const std::string& id : ids) EXPECT_TRUE(VoTech::Localization::TryGetMessage(id)) << id;
    }
    // The current locale is shared by the whole program and not held by the fixture, so it is put
    // back for whatever runs next.
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
    for (const char* music : {"Music/Theme", "Music/Battle"})
        EXPECT_TRUE(engine::Resources::Locate(music, {".wav", ".ogg", ".mp3"})) << music;
}

}  // namespace
