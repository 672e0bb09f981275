// The first campaign's credits window and its rotating name lists.
#include "content/tome1/shell/credits_popup.h"

#include "engine/core/engine.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava::Tome1 {

namespace {

using NodeList = std::vector<engine::Ref<VoTech::VoOpacityController>>;

// Passes over a node that no longer exists, so a line removed during the rotation does no harm to
// the others.
void SetOwnOpacity(const engine::Ref<VoTech::VoOpacityController>& node, float value) {
    if (VoTech::VoOpacityController* n = node.get()) n->SetOpacity(value);
}

}  // namespace

void CreditsPopup::Fields(engine::FieldSet& f) {
    Kestrava::CreditsPopup::Fields(f);
    f("qaContainer", qaContainer)("thxContainer", thxContainer)("qaWaitTime", qaWaitTime);
}

NodeList CreditsPopup::BuildNames(engine::Object* container) {
    NodeList nodes;
    // With fewer than two lines there is nothing to rotate: the list stays empty and the container
    // is left untouched.
    if (!container || container->childCount() < 2) return nodes;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        engine::Object* line = container->child(i);
        auto* node = line->AddComponent<VoTech::VoOpacityController>();
        node->opacityController = opacityController;
        // Only the first line starts visible, which matches Cycle starting at index 0.
        node->SetOpacity(i == 0 ? 1.0f : 0.0f);
        // The line's text fades with its own node only.
        if (auto* text = line->GetComponent<VoTech::VoTextMesh>()) {
            if (VoTech::VoOpacityController* old = text->opacityController.get(); old && old != node)
                old->Unregister(text);
            text->opacityController = engine::Ref<VoTech::VoOpacityController>(node);
            // Only a text that has already started is registered here; one that has not just
            // carries the pointer to its node.
            if (text->isStarted()) node->Register(text);
        }
        node->Start();
        nodes.emplace_back(node);
    }
    return nodes;
}

void CreditsPopup::OnConfigure() {
    names_ = BuildNames(qaContainer.get());
    namesThx_ = BuildNames(thxContainer.get());
}

void CreditsPopup::OnAppear() {
    // Each list turns in a routine of its own. Empty lists must be left out, since Cycle takes a
    // remainder by the list's size.
    for (const NodeList* list : {&names_, &namesThx_})
        if (!list->empty()) StartRoutine(Cycle(*list));
}

// Runs without an end of its own and takes the list by value, so the routine keeps its own copy
// across frames.
engine::Routine CreditsPopup::Cycle(NodeList nodes) {
    const std::size_t n = nodes.size();
    std::size_t i = 0;
    co_yield engine::WaitSeconds{qaWaitTime};
    for (;;) {
        // Wraps around: three lines go 0, 1, 2, 0.
        const std::size_t j = (i + 1) % n;
        // At t 0.25 the old line stands at 0.75 and the new one at 0.25.
        for (float t = 0; t < 1; t += CrossFadeSpeed * engine::Engine::current().time().deltaTime) {
            SetOwnOpacity(nodes[i], 1 - t);
            SetOwnOpacity(nodes[j], t);
            co_yield engine::NextFrame{};
        }
        // The loop ends without drawing t at 1, so the exact end values are set here.
        SetOwnOpacity(nodes[i], 0);
        SetOwnOpacity(nodes[j], 1);
        i = j;
        co_yield engine::WaitSeconds{qaWaitTime};
    }
}

}  // namespace Kestrava::Tome1
