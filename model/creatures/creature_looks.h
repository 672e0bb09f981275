// ICreatureLooks: what a creature shows of itself, drawn by the model's presentation. The creature keeps its
// state and decides what plays and when (its idle and rare plays, its actions and their frame rates, the way
// it faces, its fading and its dead look); the looks play it on the objects the creature names: its picture
// (`Creature::sprite`) and, when set, the object whose opacity stands for the whole body
// (`Creature::opacityController`). The presentation installs its looks when it registers the creature
// components; with none installed a creature shows nothing and plays the same otherwise.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "model/model_looks.h"

namespace Kestrava {

class Creature;
class IAnimation;

class ICreatureLooks {
public:
    virtual ~ICreatureLooks() = default;

    // The picture's own bundle loads its pictures ahead of the creature's first play.
    virtual void PreloadPicture(Creature& creature) = 0;
    // The sprite bundle at `path` with its pictures loaded, held as long as the hold; null when there is none.
    virtual std::shared_ptr<void> PreloadBundle(std::string_view path) = 0;

    // The picture plays the named animation (a frame rate above 0 replaces its bundle's) and the play is
    // returned as an animation that reports its events and its end, auto-released; null (logged) when the
    // picture has no animation of that name, and null when there is no picture.
    virtual IAnimation* PlayAction(Creature& creature, std::string_view name, float fps) = 0;
    // The picture plays the named animation (a frame rate above 0 replaces its bundle's) with nothing
    // waiting for it: the idle's loop.
    virtual void PlayLoop(Creature& creature, std::string_view name, float fps) = 0;
    // The picture plays the named animation, and `finished` runs when that play has ended; the next play
    // drops the listener. Nothing runs once the creature is gone.
    virtual void PlayOnce(Creature& creature, std::string_view name, std::function<void()> finished) = 0;
    // The picture turns to face the other way.
    virtual void Mirror(Creature& creature) = 0;

    // The body's opacity: its opacity controller's, else its picture's. Without either, `hasOpacity` is
    // false, the opacity reads 0 and setting it does nothing.
    virtual bool hasOpacity(const Creature& creature) const = 0;
    virtual float opacity(const Creature& creature) const = 0;
    virtual void SetOpacity(Creature& creature, float opacity) = 0;
};

// The creatures' looks, installed by the presentation's registration.
using CreatureLooks = ModelLooks<ICreatureLooks>;

}  // namespace Kestrava
