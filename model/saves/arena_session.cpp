#include "model/saves/arena_session.h"

#include "framework/singleton_containers.h"

namespace Kestrava::GameData {

namespace {
struct SessionState {
    ArenaSession* session = nullptr;
};
VoTech::RunScoped<SessionState>& sessionState() {
    static VoTech::RunScoped<SessionState> s;
    return s;
}
}  // namespace

ArenaSession* ArenaSession::Current() { return sessionState().get().session; }
void ArenaSession::SetCurrent(ArenaSession* session) { sessionState().get().session = session; }

}  // namespace Kestrava::GameData
