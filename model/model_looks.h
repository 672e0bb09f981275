// ModelLooks<Looks>: the one drawing of a part of the model (the board's looks, the actions' looks) that the
// model's presentation installs when it registers its components, like the components' names. The model asks
// `current()` and draws nothing while none is installed, so the components run the same without it.
#pragma once

namespace Kestrava {

template <class Looks>
class ModelLooks {
public:
    static Looks* current() { return installed(); }
    static void Install(Looks* looks) { installed() = looks; }

private:
    static Looks*& installed() {
        static Looks* looks = nullptr;
        return looks;
    }
};

}  // namespace Kestrava
