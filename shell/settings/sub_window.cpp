// Opening a sub-window in a window's place.
#include "shell/settings/sub_window.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Kestrava {

// The three failures (empty template, failed copy, copy without a Popup) each log the opener's
// name and end in null, so a caller must test the result.
VoTech::Popup* OpenSubWindow(const engine::Template& source, VoTech::Popup& opener) {
    const std::string name = opener.object()->name();
    if (source.empty()) {
        engine::Log::Error("window " + name + ": no sub-window template");
        return nullptr;
    }
    engine::Object* copy = engine::Engine::current().Instantiate(source, opener.transform().position());
    if (!copy) {
        engine::Log::Error("window " + name + ": the sub-window cannot be made");
        return nullptr;
    }
    copy->SetActive(true);
    auto* window = copy->GetComponent<VoTech::Popup>();
    if (!window) {
        engine::Log::Error("window " + name + ": the sub-window " + copy->name() + " is no window");
        // The copy is already active in the scene, so it is removed here; window is null and the
        // return below passes that on.
        engine::Destroy(copy);
    }
    return window;
}

engine::Routine GiveWay(engine::Ref<VoTech::Popup> opener, engine::Ref<VoTech::Popup> subWindow, bool wait,
                        std::function<void()> onGone) {
    VoTech::Popup* self = opener.get();
    if (!self) co_return;
    engine::Transform& t = self->transform();
    // Taken before the step back so that it can be restored exactly: an opener at z 0 waits at z
    // 5.
    const engine::Vec3 stood = t.localPosition();
    t.SetLocalPosition({stood.x, stood.y, stood.z + SubWindowStepBack});
    if (!wait) {
        self->Close();
        co_return;
    }
    for (;;) {
        // Both references are resolved again in each pass because either window may be destroyed
        // while the routine is suspended.
        VoTech::Popup* sub = subWindow.get();
        if (!sub || sub->isFinished()) break;
        if (sub->isVisible()) {
            if (VoTech::Popup* o = opener.get()) o->Close();
            co_return;
        }
        co_yield engine::NextFrame{};
    }
    // Reached only through the break above, when the sub-window was destroyed or finished unseen.
    if (VoTech::Popup* o = opener.get()) {
        o->transform().SetLocalPosition(stood);
        if (onGone) onGone();
    }
}

}  // namespace Kestrava
