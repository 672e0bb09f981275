// Setting a label's text.
#include "ui/label_text.h"

#include <string>

#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "render/text/vo_text_mesh.h"

namespace VoTech {

// Returns once VoTextMesh has taken the text, so the engine mesh is written directly only when
// that component is absent.
void SetLabelText(engine::TextMesh* label, std::string_view text) {
    if (!label) return;
    if (auto* localized = label->object()->GetComponent<VoTextMesh>()) {
        localized->SetText(text);
        return;
    }
    label->SetText(std::string(text));
}

}  // namespace VoTech
