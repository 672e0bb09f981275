// The dimming stack that every window and some screens share, and the one fader it moves about.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "ui/animated_fader.h"
#include "ui/popup.h"

namespace VoTech {

namespace {

// Ends with the run: a new engine starts with an empty stack and no fader.
struct FadeStack {
    std::uint64_t run = 0;
    std::vector<engine::Ref<engine::Object>> entries;
    engine::Ref<AnimatedFader> fade;
};

FadeStack& stack() {
    static FadeStack s;
    if (s.run != engine::Engine::runNumber()) {
        s = FadeStack{};
        s.run = engine::Engine::runNumber();
        s.entries.reserve(3);
    }
    return s;
}

// Shows the fader 0.01 behind the owner (making one when none lives), on the owner's render layer.
void PlaceFaderBehind(FadeStack& s, engine::Object* owner) {
    const float z = owner->transform().position().z + 0.01f;
    AnimatedFader* fade = s.fade.get();
    if (!fade) {
        fade = AnimatedFader::Create(z, nullptr);
        fade->Show(Popup::FadeOpacity);
        s.fade = fade;
    } else {
        fade->transform().SetPosition({0, 0, z});
    }
    fade->object()->SetLayer(owner->layer());
    fade->UpdateCamera();
}

}  // namespace

void Popup::AddFade(engine::Object* owner) {
    if (!owner) return;
    FadeStack& s = stack();
    PlaceFaderBehind(s, owner);
    for (std::size_t i = s.entries.size(); i-- > 0;)
        if (!s.entries[i]) s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(i));
    s.entries.emplace_back(owner);
}

void Popup::RemoveFade(engine::Object* owner) {
    FadeStack& s = stack();
    for (std::size_t i = s.entries.size(); i-- > 0;) {
        engine::Object* entry = s.entries[i].get();
        if (!entry || entry == owner) s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!s.entries.empty()) {
        PlaceFaderBehind(s, s.entries.back().get());
        return;
    }
    if (AnimatedFader* fade = s.fade.get()) fade->Hide();
    s.fade.reset();
}

AnimatedFader* Popup::fader() { return stack().fade.get(); }

std::vector<engine::Object*> Popup::fadeStack() {
    std::vector<engine::Object*> out;
    for (auto& entry : stack().entries)
        if (engine::Object* o = entry.get()) out.push_back(o);
    return out;
}

}  // namespace VoTech
