// Start-up and frame hook of the platform services.
#include "engine/platform/platform.h"

#include "engine/core/engine.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/prefs.h"

namespace engine {

// Makes the files folder current, then opens the preferences in the config folder, ties the
// main-thread queue to the input phase and saves the preferences at the end.
void Platform::Start(const AppFolders& folders) {
    Files::SetFolder(folders.files);
    // Leftovers go before the store opens; a shared folder was already handled by SetFolder.
    if (folders.config != folders.files && EnsureFolder(folders.config)) RemoveLeftoverTemporaries(folders.config);
    Prefs::Open(folders.config / std::string(kPreferencesFileName));
}

Connection Platform::Attach(Engine& engine) {
    return engine.AddHook(Phase::Input, [] { MainThread::RunPending(); });
}

void Platform::Stop() { Prefs::Save(); }

}  // namespace engine
