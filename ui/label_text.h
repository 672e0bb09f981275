// Setting a label's text the way every window does: through the VoTextMesh beside the engine text mesh when
// there is one (it keeps colour spans fading with the label), else on the engine text mesh itself.
#pragma once

#include <string_view>

#include "engine/graphics/graphics_types.h"

namespace VoTech {

// Nothing for no label.
void SetLabelText(engine::TextMesh* label, std::string_view text);

}  // namespace VoTech
