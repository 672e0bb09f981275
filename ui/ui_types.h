// Forward declarations of the interface's shared windows, so that headers that only name them stay light.
#pragma once

namespace Kestrava {

class Popup;
class AlertPopup;
class InfoPopup;
class ItemInfoPopup;
class PromptPopup;
class Tooltip;
class AnimatedFader;

}  // namespace Kestrava
