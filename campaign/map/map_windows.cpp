#include "campaign/map/map_windows.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/reward_popup.h"

namespace Kestrava {
namespace {

// An instance of the template in front of the map, with its window of kind T; none (logged) without one.
template <class T>
T* Instantiate(const engine::Template& source, const char* what) {
    engine::Object* o = source.empty() ? nullptr : engine::Engine::current().Instantiate(source, engine::Vec3{0, 0, MapWindows::PopupZ});
    T* window = o ? o->GetComponent<T>() : nullptr;
    if (!window) {
        engine::Log::Error(std::string("map: the ") + what + " window's template holds no window; nothing is shown");
        if (o) engine::Destroy(o);
    }
    return window;
}

}  // namespace

engine::WaitHandle MapWindows::UntilGone(engine::Object* object) {
    if (!object) return {};
    return engine::WaitHandle::When([ref = engine::Ref<engine::Object>(object)] { return ref.get() == nullptr; });
}

VoTech::InfoPopup* MapWindows::MakeInfo(const std::string& title, const std::string& description,
                                        std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle, const std::string& iconSprite) const {
    VoTech::InfoPopup* info = Instantiate<VoTech::InfoPopup>(info_, "information");
    if (!info) return nullptr;
    info->title = title;
    info->description = description;
    info->iconSpriteBundle = std::move(iconSpriteBundle);
    info->iconSprite = iconSprite;
    info->object()->SetActive(true);
    return info;
}

engine::WaitHandle MapWindows::ShowInfo(const std::string& title, const std::string& description,
                                        std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle, const std::string& iconSprite) const {
    VoTech::InfoPopup* info = MakeInfo(title, description, std::move(iconSpriteBundle), iconSprite);
    return UntilGone(info ? info->object() : nullptr);
}

engine::WaitHandle MapWindows::ShowMessage(const std::string& text) const {
    VoTech::AlertPopup* alert = VoTech::AlertPopup::Create(PopupZ, text);
    return UntilGone(alert ? alert->object() : nullptr);
}

engine::WaitHandle MapWindows::ShowReward(const std::string& text, const std::string& spriteBundle, const std::string& sprite,
                                          const std::string& comment) const {
    VoTech::RewardPopup* reward = Instantiate<VoTech::RewardPopup>(reward_, "reward");
    if (!reward) return {};
    reward->SetText(text);
    reward->SetImage(spriteBundle, sprite);
    reward->OffsetImageToCenter();
    if (!comment.empty()) reward->SetImageText(comment);
    reward->object()->SetActive(true);
    return UntilGone(reward->object());
}

}  // namespace Kestrava
