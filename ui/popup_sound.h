// PopupSound: the sound a window requests as it is configured, plays as it opens and lets go of when it is
// destroyed (the reward and level-up windows). Requesting again lets go of the sound held first.
#pragma once

#include <memory>
#include <string_view>

namespace VoTech {

class VoSound;

class PopupSound {
public:
    PopupSound() = default;
    PopupSound(const PopupSound&) = delete;
    PopupSound& operator=(const PopupSound&) = delete;
    ~PopupSound() { Release(); }

    // Nothing for an empty alias.
    void Request(std::string_view alias);
    void Play() const;
    void Release();
    bool held() const { return static_cast<bool>(sound_); }

private:
    std::shared_ptr<VoSound> sound_;
};

}  // namespace VoTech
