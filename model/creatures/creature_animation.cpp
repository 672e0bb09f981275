// The creature's action and its move as animations.
#include "model/creatures/creature_animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/extensions.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_looks_drawn.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_cookie.h"
#include "render/sprites/vo_sprite_animation.h"

namespace Kestrava {

CreatureAnimation::CreatureAnimation() {
    // Play and Stop start and stop the sound timeline by this name, so it has to be registered
    // before either runs.
    RegisterRoutine(SoundsRoutine, [this] { return PlaySounds(); });
}

void CreatureAnimation::Fields(engine::FieldSet& f) { f("animationName", animationName)("sounds", sounds); }

void CreatureAnimation::Awake() {
    // Entries without a sound go last; the order of equal delays is not fixed.
    std::stable_sort(sounds.begin(), sounds.end(), [](const auto& a, const auto& b) {
        // When just one of the two has no sound, that one sorts behind whatever its delay. Delays
        // 0.5 with a sound, 0 without and 0.2 with a sound become 0.2, 0.5 and then the silent
        // entry, so the loops here can stop at the first empty name.
        if (a.sound.empty() != b.sound.empty()) return b.sound.empty();
        return a.delay < b.delay;
    });
    for (CreatureAnimationSoundEvent& entry : sounds) {
        if (entry.sound.empty()) break;
        entry.soundObject = VoTech::VoSoundManager::current()->RequestSound(entry.sound);
    }
}

void CreatureAnimation::OnDestroy() {
    // Stopping comes first, so that the timeline cannot play a handle that the loop below has
    // given back.
    Stop();
    // Only the handles that were taken: entries after one without a sound never took any.
    for (CreatureAnimationSoundEvent& entry : sounds)
        if (entry.soundObject) {
            VoTech::VoSoundManager::current()->ReleaseSound(entry.soundObject);
            entry.soundObject.reset();
        }
}

bool CreatureAnimation::isFinished() {
    IAnimation* cookie = cookie_.get();
    // With no play held, because the action could not start or was let go, this reports finished,
    // so whoever waits for the animation does not wait forever.
    return !cookie || cookie->isFinished();
}

const std::string* CreatureAnimation::currentEvent() {
    IAnimation* cookie = cookie_.get();
    return cookie ? cookie->currentEvent() : nullptr;
}

void CreatureAnimation::CollectEvents(std::vector<std::string>& events) {
    if (IAnimation* cookie = cookie_.get()) cookie->CollectEvents(events);
}

void CreatureAnimation::ReleaseCookie() {
    // Gives back the reference retained in Play. The member is cleared even when the animation
    // behind it is already gone.
    if (IAnimation* cookie = cookie_.get()) VoTech::Extensions::Release(cookie);
    cookie_.reset();
}

void CreatureAnimation::Play() {
    Stop();
    CreatureStack* stack = owner.get();
    Creature* creature = stack ? stack->creature() : nullptr;
    if (!creature) engine::Log::Error("creature animation " + object()->name() + ": no acting creature");
    if (IAnimation* action = creature ? creature->SetAction(animationName) : nullptr)
        cookie_ = VoTech::Extensions::Retain(action);
    if (sounds.empty()) return;
    soundIndex_ = -1;
    // Entries at the front with no delay play right here. The first delayed one hands the rest to
    // the routine: with delays 0, 0, 0.3 and 0.5 two sounds play now and soundIndex_ starts at 2.
    for (std::size_t i = 0; i < sounds.size() && !sounds[i].sound.empty(); ++i) {
        if (sounds[i].delay > 0) {
            soundIndex_ = static_cast<int>(i);
            StartRoutine(SoundsRoutine);
            break;
        }
        VoTech::VoSoundManager::current()->PlaySound(sounds[i].soundObject);
    }
}

void CreatureAnimation::Stop() {
    if (playingSounds_) StopRoutine(SoundsRoutine);
    // A stopped routine never reaches its own last line, so the flag is cleared here too.
    playingSounds_ = false;
    ReleaseCookie();
}

bool CreatureAnimation::ActionFinished() {
    IAnimation* cookie = cookie_.get();
    return !cookie || cookie->isFinished();
}

engine::Routine CreatureAnimation::PlaySounds() {
    playingSounds_ = true;
    float elapsed = 0;
    // The timeline lives only as long as the action: when the play ends or is missing, the delayed
    // sounds left over are dropped.
    while (soundIndex_ >= 0 && !ActionFinished()) {
        co_yield engine::NextFrame{};
        // Checked again because the action may have ended while the routine was waiting for the
        // frame.
        if (ActionFinished()) break;
        elapsed += engine::Engine::current().time().deltaTime;
        // One long frame can make several sounds due. With delays 0.3 and 0.35, elapsed going from
        // 0.28 to 0.38 plays both in the same frame.
        while (soundIndex_ >= 0) {
            const auto index = static_cast<std::size_t>(soundIndex_);
            if (index >= sounds.size() || sounds[index].sound.empty()) {
                // The value -1 ends both this loop and the outer one.
                soundIndex_ = -1;
                break;
            }
            if (sounds[index].delay > elapsed) break;
            VoTech::VoSoundManager::current()->PlaySound(sounds[index].soundObject);
            ++soundIndex_;
        }
    }
    playingSounds_ = false;
}

void CreatureMoveAnimation::Fields(engine::FieldSet& f) { f("syncSpeedEvent", syncSpeedEvent)("easing", easing); }

bool CreatureMoveAnimation::isFinished() { return !cookie_ || cookie_->isFinished; }

void CreatureMoveAnimation::ReleaseCookie() {
    VoTech::Extensions::Release(cookie_);
    cookie_ = nullptr;
}

void CreatureMoveAnimation::Play() {
    Stop();
    move_ = StartRoutine(Move());
}

void CreatureMoveAnimation::Stop() {
    if (!move_.null()) StopRoutine(move_);
    // The stopped routine does not get to its own release, so the reference it held is given back
    // here.
    move_ = {};
    ReleaseCookie();
}

engine::Routine CreatureMoveAnimation::Move() {
    CreatureStack* stack = owner.get();
    Creature* creature = stack ? stack->creature() : nullptr;
    VoTech::VoSprite* sprite = SpriteOf(creature);
    FieldTile* tile = target.get();
    if (!sprite || !tile) {
        engine::Log::Error("creature move " + object()->name() + (tile ? ": no acting creature" : ": no target tile"));
        co_return;
    }
    // The move is timed by whatever the sprite is playing at this moment, so the action has to be
    // started before the move. With nothing playing the stack stays where it is.
    cookie_ = VoTech::Extensions::Retain(sprite->GetCookie());
    auto animation = sprite->currentAnimation();
    if (!cookie_ || cookie_->isFinished || !animation) {
        ReleaseCookie();
        co_return;
    }
    // Frames count from 0, so the last one is frameCount - 1. If several events carry the name,
    // the first in the list decides.
    int targetFrame = animation->frameCount - 1;
    if (!syncSpeedEvent.empty())
        for (const auto& event : animation->events)
            if (event.name == syncSpeedEvent) {
                targetFrame = event.frame;
                break;
            }
    // Only the frames still ahead count. An event at frame 8 with frame 2 showing leaves 6 frames,
    // 0.3 seconds at 0.05 each. At or past the target frame there is no travel, which also keeps
    // the duration from being zero in the division below.
    const int frames = targetFrame - sprite->currentFrame();
    if (frames < 1) {
        ReleaseCookie();
        co_return;
    }
    const float duration = sprite->GetTimePerFrame() * static_cast<float>(frames);
    // The stack and the creature may be destroyed while the routine waits for a frame, so they are
    // held as references and tested before each later use.
    const engine::Ref<CreatureStack> mover = stack;
    const engine::Ref<Creature> body = creature;
    const engine::Vec3 start = stack->object()->transform().position();
    const engine::Vec3 end = tile->object()->transform().position();
    const VoTech::EasingFunc ease = VoTech::Easings::Get(easing);
    float elapsed = 0;
    while (elapsed < duration && !cookie_->isFinished && mover) {
        // The clamp keeps an easing that overshoots from carrying the stack beyond either end.
        const float f = std::clamp(ease(0, 1, elapsed / duration), 0.0f, 1.0f);
        mover->object()->transform().SetPosition(
            {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f, start.z});
        co_yield engine::NextFrame{};
        elapsed += engine::Engine::current().time().deltaTime;
    }
    // The loop stops short of the full way, or earlier if the sprite's play ends first, so the
    // stack is put exactly on the tile here. Its depth stays as it was; only the creature's body
    // gets the depth of the new row.
    if (mover) mover->object()->transform().SetPosition({end.x, end.y, start.z});
    IBattleScene* battle = BattleSeam::current();
    Field* field = battle ? battle->field() : nullptr;
    if (field && body) body->SetZ(field->GetZForY(end.y));
    ReleaseCookie();
}

}  // namespace Kestrava
