// Materials and texture bundles: shared materials made and destroyed once, borrowed materials, variants by
// platform tag, split alpha, and a material swapping to a texture that is still loading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/graphics/asset.h"
#include "render/core/graphics_core.h"
#include "render/materials/texture_bundle.h"
#include "render/materials/texture_variants.h"
#include "render/materials/vo_material.h"
#include "tests/render/render_fixture.h"

using VoTech::VoInstanceMaterial;
using VoTech::VoMaterial;
using VoTech::VoTextureLoadingMode;
using VoTech::VoTextureManager;
using VoTech::VoTextureState;
using VoTech::VoTextureStorage;

namespace {

// Counts how often a material reports that it is to be freed, so a test can tell one destruction
// from two.
class CountingFactory final : public VoTech::IVoMaterialFactory {
public:
    void FreeMaterial(VoMaterial& /*material*/) override { ++freed; }
    int freed = 0;
};

// The texture manager runs against a fake loader, so a test decides when a background load
// finishes and can count the loads made.
class MaterialTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        // The base goes first because it starts the run that the manager and the loader are then
        // taken from.
        RenderTest::SetUp();
        manager = VoTextureManager::current();
        loader = &UseFakeLoader();
    }
    std::shared_ptr<VoTech::VoTextureBundleBase> Bundle(const char* json) {
        auto bundle = VoTech::VoTextureBundleBase::FromJson(nlohmann::json::parse(json), "test bundle");
        // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a
        // function that has to return one.
        EXPECT_NE(bundle, nullptr);
        return bundle;
    }
    VoTextureManager* manager = nullptr;
    rendertest::FakeTextureLoader* loader = nullptr;
};

TEST_F(MaterialTest, ABundleMaterialAcquiredThriceIsDestroyedOnceAfterThreeReleases) {
    loader->resources["Backgrounds/Map"] = 1;
    auto bundle = Bundle(R"({"shader": "VoTech/Sprite", "textures": [{"path": "Backgrounds/Map"}]})");
    // The count covers other materials too, so the test compares against its value beforehand and
    // not against 0.
    const int before = VoMaterial::loadedMaterials();
    auto first = bundle->AcquireMaterial();
    auto second = bundle->AcquireMaterial();
    auto third = bundle->AcquireMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    // Three acquires share one material with a count of 3. The texture is counted once, because
    // the material holds it and not the material's users.
    EXPECT_EQ(first->retainCount(), 3);
    EXPECT_EQ(VoMaterial::loadedMaterials(), before + 1);
    EXPECT_EQ(manager->RefCount("Backgrounds/Map"), 1);
    // A Ref does not keep the material alive. It turns false once the material is destroyed, which
    // lets the checks below see when that happens.
    engine::Ref<engine::Material> engineMaterial = first->material();
    ASSERT_TRUE(engineMaterial);
    EXPECT_EQ(engineMaterial->mainTexture(), first->texture());
    EXPECT_EQ(first->texture()->name(), "Backgrounds/Map");

    first->Release();
    second->Release();
    EXPECT_TRUE(engineMaterial);
    // The last release destroys the engine material and gives the texture back. The VoMaterial
    // object itself lives on through the shared pointers held here, and its material() is null
    // from now on.
    third->Release();
    EXPECT_FALSE(engineMaterial);
    EXPECT_EQ(first->material(), nullptr);
    EXPECT_EQ(VoMaterial::loadedMaterials(), before);
    EXPECT_EQ(manager->RefCount("Backgrounds/Map"), 0);

    // The bundle makes a new material and does not revive the released one. The old object is
    // still held here, so the two cannot share an address by chance.
    auto fourth = bundle->AcquireMaterial();
    EXPECT_NE(fourth, first);
    EXPECT_EQ(fourth->retainCount(), 1);
    EXPECT_EQ(loader->syncLoads["Backgrounds/Map"], 1);  // the texture waited for the sweep and was reused
    fourth->Release();
}

TEST_F(MaterialTest, AnExtraReleaseIsLoggedAndDestroysNothingAgain) {
    auto factory = std::make_shared<CountingFactory>();
    // Passing true hands the engine material over. The count starts at 1, so a single release
    // frees it.
    auto material = std::make_shared<VoMaterial>(factory, engine::Material::Create("VoTech/Sprite"), true);
    material->Release();
    EXPECT_EQ(factory->freed, 1);
    // With the count already at 0 the release is logged and goes no further, so the factory is not
    // told twice.
    material->Release();
    EXPECT_TRUE(Logged("Too many material releases"));
    EXPECT_EQ(factory->freed, 1);
}

TEST_F(MaterialTest, ABorrowedMaterialSurvivesAnyNumberOfReleases) {
    engine::Material* shared = engine::Material::Create("VoTech/Sprite");
    engine::Ref<engine::Material> watch = shared;
    // Passing false marks the material as borrowed; it needs no factory, hence the empty weak
    // pointer.
    auto borrowed = std::make_shared<VoMaterial>(std::weak_ptr<VoTech::IVoMaterialFactory>{}, shared, false);
    EXPECT_TRUE(borrowed->borrowed());
    for (int i = 0; i < 5; ++i) borrowed->Release();
    borrowed->Retain();
    // The count is pinned: five releases and one retain leave it at kBorrowedCount, so it cannot
    // run down and destroy the material.
    EXPECT_EQ(borrowed->retainCount(), VoMaterial::kBorrowedCount);
    borrowed.reset();
    EXPECT_TRUE(watch);
    engine::DestroyAsset(shared);
}

TEST(TextureVariants, TheBestItemByPlatformTags) {
    using Item = VoTech::VoTextureBundleItem;
    using Tags = std::vector<std::string>;
    auto item = [](Tags tags) { return Item{false, "p", std::move(tags)}; };
    struct Case {
        Tags device;
        std::vector<Item> items;
        Tags excluded;
        int expected;
    };
    // The answer is an index, or -1 when no item fits. An untagged item fits any device but loses
    // to one whose tags match, so default beats untagged on a default device. More matching tags
    // beat fewer: with retina and world-retina on the device, the item naming both wins. An
    // excluded tag rules an item out even if its other tag matches, so retina with hover gives way
    // to the untagged item at 1.
    const Case cases[] = {
        {{"retina"}, {item({"retina"}), item({}), item({"default"})}, {}, 0},
        {{"default"}, {item({"retina"}), item({})}, {}, 1},
        {{"default"}, {item({"retina"}), item({}), item({"default"})}, {}, 2},
        {{"retina", "world-retina"}, {item({"retina"}), item({"retina", "world-retina"}), item({})}, {}, 1},
        {{"default"}, {item({"hover"})}, {"hover"}, -1},
        {{"retina"}, {item({"retina", "hover"}), item({})}, {"hover"}, 1},
        {{"default"}, {}, {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(VoTech::ChooseTextureVariant(c.items, c.device, c.excluded), c.expected);
}

// A configuration without split alpha that excludes "hover" items.
class PlainConfiguration final : public VoTech::VoGraphicsConfiguration {
public:
    bool useSplitAlpha() const override { return false; }
    void FillExcludedPlatformTags(std::vector<std::string>& tags) const override { tags.emplace_back("hover"); }
    int CountExcludedPlatformTags() const override { return 1; }
};

TEST_F(MaterialTest, ABundleWhoseOnlyItemIsExcludedGivesNoMaterial) {
    VoTech::VoGraphicsConfiguration::RegisterType("Test.Plain", [] { return std::make_shared<PlainConfiguration>(); });
    ServeConfiguration(R"({"type": "Test.Plain"})");
    auto bundle = Bundle(R"({"textures": [{"path": "Bg/Hover", "platformTags": ["hover"]}]})");
    // With no eligible item there is no material, so callers have to check for null. The choice
    // comes before the request, so the excluded texture is not asked for either.
    EXPECT_EQ(bundle->AcquireMaterial(), nullptr);
    EXPECT_FALSE(manager->IsRequested("Bg/Hover"));
}

TEST_F(MaterialTest, AMultiBundleLeavesAnAlphaSplitPropertyUnsetWithoutSplitAlpha) {
    VoTech::VoGraphicsConfiguration::RegisterType("Test.Plain", [] { return std::make_shared<PlainConfiguration>(); });
    ServeConfiguration(R"({"type": "Test.Plain"})");
    loader->resources["Atlas/Color"] = loader->resources["Atlas/Alpha"] = 1;
    auto bundle = Bundle(R"({"type": "VoMultiTextureBundle", "shader": "VoTech/Sprite Alpha R", "properties": [
        {"name": "", "textures": [{"path": "Atlas/Color"}]},
        {"name": "_AlphaTex", "isAlphaSplit": true, "textures": [{"path": "Atlas/Alpha"}]}]})");
    auto material = bundle->AcquireMaterial();
    ASSERT_NE(material, nullptr);
    // The alpha property is dropped as a whole: it gets no entry, no texture and no request. The
    // empty name of the first property stands for _MainTex.
    EXPECT_EQ(material->textures().size(), 1u);
    EXPECT_EQ(material->textures()[0].property, "_MainTex");
    EXPECT_NE(material->material()->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(material->material()->GetTexture("_AlphaTex"), nullptr);
    EXPECT_FALSE(manager->IsRequested("Atlas/Alpha"));

    auto instance = std::make_shared<VoInstanceMaterial>(engine::Shader::Find("VoTech/Sprite Alpha R"));
    // A property left out for lack of split alpha is not a failure, so the result is true.
    EXPECT_TRUE(bundle->SetInstanceMaterialTextures(*instance));
    instance->Release();
    material->Release();
}

TEST_F(MaterialTest, AMultiBundleWithSplitAlphaSetsBothAndReportsAMissingItem) {
    loader->resources["Atlas/Color"] = loader->resources["Atlas/Alpha"] = 1;
    auto bundle = Bundle(R"({"type": "VoMultiTextureBundle", "shader": "VoTech/Sprite Alpha R", "properties": [
        {"textures": [{"path": "Atlas/Color"}]},
        {"name": "_AlphaTex", "isAlphaSplit": true, "textures": [{"path": "Atlas/Alpha"}]},
        {"name": "_Extra", "textures": []}]})");
    auto instance = std::make_shared<VoInstanceMaterial>(engine::Shader::Find("VoTech/Sprite Alpha R"));
    // The property without items makes the result false, yet the other two textures are set. A
    // false therefore does not mean that the material is unchanged.
    EXPECT_FALSE(bundle->SetInstanceMaterialTextures(*instance));
    EXPECT_EQ(instance->textures().size(), 2u);
    EXPECT_NE(instance->material()->GetTexture("_AlphaTex"), nullptr);
    instance->Release();
    EXPECT_EQ(manager->RefCount("Atlas/Alpha"), 0);
}

TEST_F(MaterialTest, SettingTheSamePathWhileItLoadsKeepsListeningAndTheCount) {
    manager->SetShouldLoadAsync([] { return true; });
    auto material = std::make_shared<VoInstanceMaterial>(engine::Shader::Sprite());
    material->SetTexture("_MainTex", "Atlas/Slow", VoTextureStorage::Resource, VoTextureLoadingMode::Default);
    EXPECT_EQ(material->material()->mainTexture(), manager->placeholderTexture());
    // The repeated path must not be counted twice: a second reference would remain after the
    // single Release below, and the final count would be 1 instead of 0.
    material->SetTexture("_MainTex", "Atlas/Slow", VoTextureStorage::Resource, VoTextureLoadingMode::Default);
    EXPECT_EQ(manager->RefCount("Atlas/Slow"), 1);
    EXPECT_EQ(material->textures().size(), 1u);
    ASSERT_EQ(loader->asyncLoads.size(), 1u);
    EXPECT_TRUE(material->isLoading());

    // Marking the load as done changes nothing yet. In the next frame the manager picks it up, and
    // the listening material replaces the placeholder.
    loader->asyncLoads[0]->done = true;
    Frames(1);
    engine::Texture* shown = material->material()->mainTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, manager->placeholderTexture());
    EXPECT_EQ(shown->name(), "Atlas/Slow");
    EXPECT_EQ(material->texture(), shown);
    EXPECT_FALSE(material->isLoading());
    material->Release();
    EXPECT_EQ(manager->RefCount("Atlas/Slow"), 0);
}

TEST_F(MaterialTest, AMaterialSwappingToATextureThatIsStillLoading) {
    loader->resources["Atlas/Old"] = 1;
    manager->SetShouldLoadAsync([] { return true; });
    auto material = std::make_shared<VoInstanceMaterial>(engine::Shader::Sprite());
    // Sync mode loads on the spot, although the function set above asks for background loading.
    material->SetTexture("_MainTex", "Atlas/Old", VoTextureStorage::Resource, VoTextureLoadingMode::Sync);
    engine::Texture* old = material->material()->mainTexture();
    EXPECT_EQ(old->name(), "Atlas/Old");

    material->SetTexture("_MainTex", "Atlas/New", VoTextureStorage::Resource, VoTextureLoadingMode::Default);
    EXPECT_EQ(manager->RefCount("Atlas/Old"), 0);  // released, waiting for the sweep
    EXPECT_EQ(manager->RefCount("Atlas/New"), 1);
    // The old texture is given up at once, so the placeholder fills the wait and not Atlas/Old.
    EXPECT_EQ(material->material()->mainTexture(), manager->placeholderTexture());
    Frames(2);
    EXPECT_EQ(material->material()->mainTexture(), manager->placeholderTexture());
    loader->asyncLoads[0]->done = true;
    Frames(1);
    EXPECT_EQ(material->material()->mainTexture()->name(), "Atlas/New");
    // Setting the property again replaced its entry and did not add a second one.
    ASSERT_EQ(material->textures().size(), 1u);
    EXPECT_EQ(manager->GetTextureState(material->textures()[0].handle), VoTextureState::Loaded);
    material->Release();
}

TEST_F(MaterialTest, TheTextureFormRequestsMainAndAlphaAndReleasesThemAtTheEnd) {
    loader->resources["Atlas/C"] = loader->resources["Atlas/A"] = 1;
    auto factory = std::make_shared<CountingFactory>();
    // Given paths, the constructor requests both textures itself, and the material then has to
    // release them.
    auto material = std::make_shared<VoMaterial>(factory, engine::Material::Create("VoTech/Sprite Alpha R"), "Atlas/C",
                                                 "Atlas/A", VoTextureStorage::Resource, VoTextureLoadingMode::Default);
    EXPECT_TRUE(material->BelongsToFactory(factory.get()));
    EXPECT_EQ(material->material()->GetTexture("_MainTex")->name(), "Atlas/C");
    EXPECT_EQ(material->material()->GetTexture("_AlphaTex")->name(), "Atlas/A");
    EXPECT_TRUE(VoMaterial::IsPreloadRequested("Atlas/C", "Atlas/A", VoTextureStorage::Resource));
    // This has to come before the last release, which lets the textures go. Without it they would
    // wait for the sweep with a count of 0.
    material->RequireUnload();
    material->Release();
    EXPECT_EQ(factory->freed, 1);
    EXPECT_FALSE(manager->IsRequested("Atlas/C"));  // unload was required: gone at once
    EXPECT_FALSE(manager->IsRequested("Atlas/A"));
}

TEST_F(MaterialTest, AMaterialDroppedWithoutItsLastReleaseStillStopsListening) {
    manager->SetShouldLoadAsync([] { return true; });
    {
        auto material = std::make_shared<VoInstanceMaterial>(engine::Shader::Sprite());
        // The scope ends without a Release, so destruction has to give back the reference and stop
        // the listening.
        material->SetTexture("_MainTex", "Atlas/Leaked", VoTextureStorage::Resource, VoTextureLoadingMode::Default);
    }
    EXPECT_EQ(manager->RefCount("Atlas/Leaked"), 0);
    // The load outlives the material that asked for it. A listener still registered would now be
    // called after its destruction.
    loader->asyncLoads[0]->done = true;
    Frames(1);  // nothing to tell, and nothing freed is touched
    EXPECT_EQ(manager->StateOf("Atlas/Leaked"), VoTextureState::Loaded);
}

TEST_F(MaterialTest, BundlesFromResourcePathsAreSharedAndTheirMaterialToo) {
    engine::Resources::Override("TextureBundles/Test",
                                R"({"textures": [{"path": "Bg/A", "platformTags": ["retina"]}, {"path": "Bg/B"}]})");
    loader->resources["Bg/B"] = 1;
    auto one = VoTech::VoTextureBundleBase::Load("TextureBundles/Test");
    auto two = VoTech::VoTextureBundleBase::Load("TextureBundles/Test");
    ASSERT_NE(one, nullptr);
    // The same path gives the same bundle, and a bundle shares one material, so both acquires
    // below return the same object.
    EXPECT_EQ(one, two);
    auto m1 = one->AcquireMaterial();
    auto m2 = two->AcquireMaterial();
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(m1->texture()->name(), "Bg/B");  // not retina at 1024×768
    // Without a shader or base material, the copy of the configuration's default material.
    EXPECT_EQ(m1->material()->shader().name(), "VoTech/Sprite");
    // Because it is a copy, setting the bundle's texture on it leaves the configuration's default
    // material unchanged.
    EXPECT_NE(m1->material(), VoTech::VoGraphicsCore::current()->configuration().GetDefaultMaterial());
    m1->Release();
    m2->Release();
    EXPECT_EQ(VoTech::VoTextureBundleBase::Load("TextureBundles/Missing"), nullptr);
    EXPECT_TRUE(Logged("texture bundle not found: TextureBundles/Missing"));
}

TEST_F(MaterialTest, ABaseMaterialIsCopied) {
    loader->resources["Bg/Tinted"] = 1;
    auto bundle = Bundle(R"({"baseMaterial": {"shader": "VoTech/Sprite", "colors": {"_Color": [1, 0, 0, 1]}},
                             "textures": [{"path": "Bg/Tinted"}]})");
    auto material = bundle->AcquireMaterial();
    ASSERT_NE(material, nullptr);
    // The red comes from the base material, so its colours are carried over along with the shader.
    EXPECT_EQ(material->material()->color(), (engine::Color{1, 0, 0, 1}));
    material->Release();
}

}  // namespace
