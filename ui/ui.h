// The interface toolkit's entry point: registering its components for scene and template files.
#pragma once

namespace VoTech {

// Registers Popup, AnimatedFader, AlertPopup, PromptPopup, InfoPopup, ItemInfoPopup, HeroItemsPopupAttribute,
// Tooltip and FlyOut (and the rendering framework's components) under their names. Safe to call more than
// once.
void RegisterUiComponents();

}  // namespace VoTech
