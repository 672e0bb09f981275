// The battle animations under assets/: every clip a clip animation plays reports its end, every sound an
// animation names is an alias whose clip is a readable sound, every projectile flight has a positive speed
// and a projectile whose sprite can play its animation, and every object an animation refers to is there
// with what the animation needs of it.
#include <map>
#include <set>

#include "engine/audio/sound_file.h"
#include "engine/graphics/animation_clip.h"
#include "engine/graphics/asset.h"
#include "framework/sound/sound_alias_file.h"
#include "framework/sound/vo_sound_configuration.h"
#include "model/animation/clip_animation.h"
#include "tests/content/content_fixture.h"

using contenttest::json;
namespace fs = std::filesystem;

namespace {

using contenttest::Component;
using contenttest::FoundObject;
using contenttest::Members;
using contenttest::RefPath;
using contenttest::Resolve;

// The clips of a clip animation's Animation component that never report their end, by name; `problems`
// gets what cannot be read.
std::vector<std::string> ClipsWithoutEnd(const json& file, const json& animation, std::vector<std::string>& problems) {
    std::vector<std::string> missing;
    const std::string ref = RefPath(animation, "animation");
    const json* target = ref.empty() ? nullptr : Resolve(file, ref);
    const json* player = target ? Component(*target, "Animation") : nullptr;
    // One branch covers an absent reference, one that resolves to nothing and an object without an
    // Animation. The quoted reference in the message is empty in the first case.
    if (!player) {
        problems.push_back("its \"animation\" names no object with an Animation (\"" + ref + "\")");
        return missing;
    }
    const json& clips = Members(*player, "clips");
    if (clips.empty()) problems.push_back("its Animation has no clip");
    for (const json& entry : clips) {
        std::shared_ptr<const json> loaded;
        // Points either at the inline entry or into the loaded file. The shared pointer above
        // keeps that file alive for this turn of the loop.
        const json* description = &entry;
        if (entry.is_string()) {
            // A string entry is the path of a clip file, while any other entry is read as the
            // clip's description itself.
            loaded = engine::Resources::LoadJson(entry.get<std::string>());
            if (!loaded) {
                problems.push_back("the clip file \"" + entry.get<std::string>() + "\" does not load");
                continue;
            }
            description = loaded.get();
        }
        // The clip is built by the engine and judged by the animation's own ClipReportsEnd, so the
        // check cannot drift from the rule the game applies.
        engine::AnimationClip* clip = engine::AnimationClip::FromDescription(*description, "content check");
        if (!clip) {
            problems.push_back("a clip does not read");
            continue;
        }
        if (!Kestrava::HostBuiltinAnimation::ClipReportsEnd(*clip))
            missing.push_back(description->value("name", std::string("?")));
        // The clip was made for this check alone and is destroyed before the next one. The name
        // above comes from the description, not from the clip.
        engine::DestroyAsset(clip);
    }
    return missing;
}

class AnimationContentTest : public contenttest::ComponentContentTest {
protected:
    // Problems are collected and not asserted on the spot, so that one run lists them all with
    // file and object path.
    void Report(const FoundObject& at, const std::string& problem) {
        problems.push_back(at.file + " " + at.path + ": " + problem);
    }
    // The object a reference field names, or null (reported, unless the field is absent and `optional`).
    const json* Referenced(const json& file, const FoundObject& at, const json& component, const char* field,
                           const char* needs = nullptr, bool optional = false) {
        const std::string ref = RefPath(component, field);
        if (ref.empty()) {
            if (!optional) Report(at, std::string("\"") + field + "\" names nothing");
            return nullptr;
        }
        // Counts references that are present, whether or not they resolve. An absent optional one
        // returns above and adds nothing.
        ++checked;
        const json* target = Resolve(file, ref);
        if (!target) Report(at, std::string("\"") + field + "\" names no object (\"" + ref + "\")");
        else if (needs && !Component(*target, needs))
            Report(at, std::string("\"") + field + "\" names an object without " + needs);
        // The object is returned even when the needed component was just reported missing, so a
        // caller that reads that component must test for it again.
        return target;
    }
    // Every alias of the sound alias files, with its clip path.
    std::map<std::string, std::string> Aliases() {
        // An alias that occurs twice keeps the path read last, because the assignment overwrites
        // the earlier one.
        std::map<std::string, std::string> aliases;
        for (const std::string& name : VoTech::VoSoundConfiguration::Load()->configurationFiles())
            for (const VoTech::SoundAliasEntry& e :
                 VoTech::SoundAliasFile::Parse(engine::Resources::LoadText("Sounds/" + name).value_or(std::string())))
                aliases[e.name] = e.path;
        return aliases;
    }
};

TEST_F(AnimationContentTest, TheCheckFindsAClipThatNeverReportsItsEnd) {
    // Two clips call one of the two functions that count as an end. The third has an event too,
    // but one that calls another function, so merely having events is not enough.
    const json file = json::parse(R"({"name": "Hit", "components": [
        {"type": "Animation", "clips": [
          {"name": "good", "length": 1, "events": [{"time": 1, "function": "Finished"}]},
          {"name": "helped", "length": 1, "events": [{"time": 1, "function": "ReportFinished"}]},
          {"name": "endless", "length": 1, "events": [{"time": 0.5, "function": "Event", "argument": "apply"}]}]},
        {"type": "HostBuiltinAnimation", "animation": {"ref": "Hit"}}]})");
    std::vector<std::string> unreadable;
    // Component 1 is the clip animation. Its reference "Hit" leads back to the root object, whose
    // component 0 is the Animation with the three clips.
    EXPECT_EQ(ClipsWithoutEnd(file, file["components"][1], unreadable), std::vector<std::string>{"endless"});
    EXPECT_TRUE(unreadable.empty());
    // No object is called Elsewhere, which must give one problem and no clip names.
    ClipsWithoutEnd(file, json::parse(R"({"type": "HostBuiltinAnimation", "animation": {"ref": "Elsewhere"}})"),
                    unreadable);
    EXPECT_EQ(unreadable.size(), 1u);
}

TEST_F(AnimationContentTest, EveryClipAnimationsClipReportsItsEnd) {
    // ForEach gives back how many components it visited. The check that this is above 0 keeps the
    // test from passing on content in which it found nothing.
    const int found = ForEach("HostBuiltinAnimation", [&](const json& file, const FoundObject& at, const json& c) {
        std::vector<std::string> unreadable;
        for (const std::string& clip : ClipsWithoutEnd(file, c, unreadable))
            Report(at, "the clip \"" + clip + "\" never reports its end (no Finished or ReportFinished event)");
        for (const std::string& p : unreadable) Report(at, p);
        ++checked;
    });
    EXPECT_GT(found, 0) << "no clip animation in the content";
    EXPECT_TRUE(problems.empty()) << AllProblems();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimationContentTest, EverySoundAnAnimationNamesIsAnAliasOfAReadableSound) {
    const std::map<std::string, std::string> aliases = Aliases();
    auto check = [&](const FoundObject& at, const std::string& alias) {
        ++checked;
        auto it = aliases.find(alias);
        // An unknown alias has no path to load, so the check ends here with one report.
        if (it == aliases.end()) return Report(at, "no sound alias \"" + alias + "\"");
        // Alias paths are tried with the extensions given, .wav and .ogg.
        auto bytes = engine::Resources::LoadBytes("Sounds/" + it->second, {".wav", ".ogg"});
        std::string error;
        // When no bytes were loaded, ReadSoundInfo is not called and error stays empty, so the
        // message then ends without a cause.
        if (!bytes || !engine::ReadSoundInfo(*bytes, error))
            Report(at, "the sound of \"" + alias + "\" (Sounds/" + it->second + ") does not read " + error);
    };
    // A missing sound field is looked up as an empty alias and not passed over.
    const int sounds = ForEach("SoundAnimation", [&](const json&, const FoundObject& at, const json& c) {
        check(at, c.value("sound", std::string()));
    });
    // These are left out of the sounds count, so the check below still demands at least one
    // SoundAnimation.
    ForEach("PreloadAnimation", [&](const json&, const FoundObject& at, const json& c) {
        for (const json& s : Members(c, "sounds"))
            if (s.is_string()) check(at, s.get<std::string>());
    });
    EXPECT_GT(sounds, 0);
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

TEST_F(AnimationContentTest, EveryFlightHasASpeedAndAProjectileThatCanShowItself) {
    int flights = 0;
    for (const char* kind : {"ProjectileAnimation", "ProjectileOutOfScreenAnimation", "ProjectileParabolaAnimation",
                             "ProjectileParabolaAnimation2", "ProjectileUpDownAnimation"}) {
        // The kinds are summed, so one of them may be absent from the content as long as some
        // flight exists.
        flights += ForEach(kind, [&](const json& file, const FoundObject& at, const json& c) {
            // The type is tested before the value is read, as get<double> throws on a string. A
            // speed of 0 or "5" is reported, while 0.5 passes.
            if (auto speed = c.find("projectileSpeed");
                speed == c.end() || !speed->is_number() || !(speed->get<double>() > 0))
                Report(at, "projectileSpeed must be a number above 0");
            const json* projectile = Referenced(file, at, c, "projectile", "SpriteProjectile");
            if (!projectile) return;
            const json* sprite = Component(*projectile, "VoSprite");
            const json* own = Component(*projectile, "SpriteProjectile");
            // A projectile without its SpriteProjectile has been reported by Referenced already,
            // and there is nothing to read a look from.
            if (!sprite || !own) return;
            // The projectile's own animation name goes first, and the sprite's startSprite is used
            // when that is absent or empty.
            std::string look = own->value("spriteAnimation", std::string());
            if (look.empty()) look = sprite->value("startSprite", std::string());
            Check(at.file + " " + at.path + " projectile", contenttest::SpriteOf(projectile), {look});
        });
    }
    EXPECT_GT(flights, 0) << "no projectile flight in the content";
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

TEST_F(AnimationContentTest, EveryObjectAnAnimationNamesCarriesWhatItNeeds) {
    ForEach("SimpleSpriteAnimation", [&](const json& file, const FoundObject& at, const json& c) {
        const json* sprite = Referenced(file, at, c, "sprite", "VoSprite");
        if (!sprite) return;
        std::vector<std::string> looks{c.value("animationName", std::string())};
        // The stop animation is checked only when the switch is on, so a name left in the field
        // with the switch off does no harm.
        if (c.value("changeAnimationOnStop", false)) looks.push_back(c.value("stopAnimationName", std::string()));
        Check(at.file + " " + at.path, contenttest::SpriteOf(sprite), looks);
    });
    ForEach("FlyOutAnimation", [&](const json& file, const FoundObject& at, const json& c) {
        Referenced(file, at, c, "flyOutPrototype", "FlyOut");
    });
    ForEach("FieldTileIndicatorAnimation", [&](const json& file, const FoundObject& at, const json& c) {
        Referenced(file, at, c, "indicator", "FieldTileIndicator");
    });
    ForEach("EffectFieldTileIndicatorAnimation", [&](const json& file, const FoundObject& at, const json& c) {
        Referenced(file, at, c, "effectIndicator", "EffectFieldTileIndicator");
    });
    // What these move may also be given by the code that plays them (a creature known only in battle).
    for (const char* kind : {"ShakeAnimation", "ScalePulseAnimation"})
        ForEach(kind, [&](const json& file, const FoundObject& at, const json& c) {
            // No component is demanded and the field may be absent, but a reference that is
            // written down must still resolve.
            Referenced(file, at, c, "targetTransform", nullptr, true);
        });
    ForEach("OpacityAnimation", [&](const json& file, const FoundObject& at, const json& c) {
        Referenced(file, at, c, "opaque", nullptr, true);
    });
    EXPECT_GT(checked, 0) << "no animation in the content names an object";
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

}  // namespace
