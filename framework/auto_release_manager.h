// The scene-local service that releases, once per frame, every reference handed to it since its last step.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/ref_count.h"
#include "framework/singleton_behaviour.h"

namespace VoTech {

class AutoReleaseManager final : public AutoSingletonBehaviour<AutoReleaseManager> {
public:
    // Appends one reference (duplicates allowed: an object registered twice is released twice).
    void Register(IRefCountObject* object);
    std::size_t pendingCount() const { return list_.size(); }

    // Where AutoRelease puts a reference: the manager that is releasing what it holds as it ends, else the
    // current one (made on demand). While the engine shuts down there is none; the reference is then kept
    // and a warning logged.
    static void Enqueue(IRefCountObject* object);

protected:
    // Objects registered during the pass (by a clean-up, say) are released in the same pass.
    void Update() override;
    // What is still pending when the scene ends is released then, not lost.
    void DoDestroy() override;

private:
    void ReleaseAll();

    // Each entry is one counted reference that this manager owns until it releases it.
    std::vector<IRefCountObject*> list_;
};

}  // namespace VoTech
