// VoDebug: an on-screen overlay of text labels for development, each hanging at a world point or following
// a scene object, drawn over a black box per line; and debug boxes drawn as debug lines. A scene-local
// singleton: its labels end with the scene, or when cleared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/singleton_behaviour.h"

namespace engine {
class Camera;
class Overlay;
}  // namespace engine

namespace VoTech {

class VoDebug final : public AutoSingletonBehaviour<VoDebug> {
public:
    static constexpr int kFontSize = 10;

    struct Content {
        std::string content;
        engine::Color color;
        // Measured when first drawn.
        std::optional<engine::Vec2> size;
    };
    struct Label {
        engine::Vec3 position;
        // The object followed, if any; once it is gone the label stays at `position`.
        engine::Ref<engine::Object> transform;
        bool follows = false;
        std::vector<Content> content;
    };

    // A new label of one line at a world point. A colour of (0, 0, 0, 0) (the default) is white.
    static void DrawLabel(std::string_view text, engine::Vec3 position, engine::Color color = engine::Color::Clear());
    // A line more on the label that follows the object, or a new label following it; nothing for no object.
    static void AppendLabel(std::string_view text, engine::Object* transform,
                            engine::Color color = engine::Color::Clear());
    static void ClearLabels();
    // The rectangle center ± (width / 2, height / 2) as four debug lines: bottom, right, top, left.
    static void DrawBox(engine::Vec3 center, float width, float height, engine::Color color);

    // The camera through which labels at world points are placed; the main camera while none is set.
    void SetGuiCamera(engine::Camera* camera);
    engine::Camera* guiCamera() const;
    const std::vector<Label>& labels() const;

    // One pass of the overlay: every label, its lines centred on its anchor, top to bottom.
    void DrawLabels(engine::Overlay& overlay);

protected:
    void DoAwake() override;
    void DoDestroy() override;

private:
    static engine::Color LabelColor(engine::Color color);

    std::optional<std::vector<Label>> labels_;
    engine::Ref<engine::Camera> guiCamera_;
    engine::Connection overlay_;
};

}  // namespace VoTech
