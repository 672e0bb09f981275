// The shared helpers' text setter, which reaches the framework's text component and so belongs to the model's
// presentation.
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "model/board/board_utilities.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {

void Utilities::SetText(engine::TextMesh* textMesh, std::string_view value) {
    if (!textMesh) return;
    if (engine::Object* object = textMesh->object())
        if (auto* label = object->GetComponent<VoTech::VoTextMesh>()) {
            label->SetText(value);
            return;
        }
    textMesh->SetText(std::string(value));
}

}  // namespace Kestrava
