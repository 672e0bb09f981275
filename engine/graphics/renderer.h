// Renderers: components that hand a mesh and its materials to the cameras. MeshFilter holds a mesh for a
// MeshRenderer on the same object; TextMesh makes its own. A renderer draws while it is enabled on an active
// object; submesh i is drawn with material i.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace engine {

// Anything that supplies the mesh a MeshRenderer on its object draws.
class MeshSource {
public:
    virtual ~MeshSource() = default;
    virtual Mesh* sourceMesh() const = 0;
    // Whether making the mesh lays glyphs out in a font's atlas, which every text laid out later sees: such
    // meshes are made in every frame, whether it is drawn or not, so that the atlas grows the same way.
    virtual bool laysOutGlyphs() const { return false; }
};

class Renderer : public Component {
public:
    ~Renderer() override;
    // "material": one description or path; "materials": a list of them (see MaterialFromDescription). Materials
    // written in place belong to the renderer and go with it; materials by path are shared.
    void Fields(FieldSet& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The mesh to draw this frame; null draws nothing.
    virtual const Mesh* renderMesh() const = 0;
    // True when the mesh's positions are world positions already (particles, trails).
    virtual bool meshInWorldSpace() const { return false; }
    // Whether a camera that sees the renderer draws anything of it this frame: a submesh with triangles and a
    // material. The mesh is made to answer, unless the renderer can tell without making it.
    virtual bool HasDrawing() const;
    // Whether making the mesh lays glyphs out (see MeshSource::laysOutGlyphs).
    virtual bool laysOutGlyphs() const { return false; }

    Material* sharedMaterial() const;
    // The renderer's own instance of its first material: on first use a copy of the shared one that only this
    // renderer draws with (and destroys), so changing it changes nothing else; null without a material.
    Material* material();
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    // An empty list draws nothing.
    void SetSharedMaterials(const std::vector<Material*>& materials);
    std::size_t materialCount() const { return materials_.size(); }
    // Material i of sharedMaterials() (null past the end).
    Material* sharedMaterialAt(std::size_t i) const { return i < materials_.size() ? materials_[i].get() : nullptr; }

    // The mesh's bounds in world space (rotation taken into account by the corners).
    Bounds bounds() const;
    // Whether a camera drew it in the last frame that was rendered (or would have, in a frame whose draw lists
    // were not built: then it is worked out when asked, from the scene as that frame left it).
    bool isVisible() const;
    void MarkDrawn(std::int64_t frame) { drawnFrame_ = frame; }

    bool castShadows = false;  // kept for authored data; nothing casts shadows in 2-D
    bool receiveShadows = false;

    // Enabled renderers on active objects, in creation order.
    static std::vector<Renderer*> allRenderers();

protected:
    // Gives the renderer a material it made itself; it is destroyed with the renderer.
    void SetOwnedMaterial(Material* material);

private:
    void ReadMaterials();
    nlohmann::json materialData_;
    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> owned_;
    bool materialsRead_ = false;
    bool listed_ = false;  // among the enabled renderers
    std::int64_t drawnFrame_ = -1;
};

class MeshFilter final : public Component, public MeshSource {
public:
    Mesh* mesh() const { return mesh_.get(); }
    void SetMesh(Mesh* mesh) { mesh_ = mesh; }
    Mesh* sourceMesh() const override { return mesh_.get(); }

private:
    Ref<Mesh> mesh_;
};

class MeshRenderer final : public Renderer {
public:
    // The mesh of the object's MeshFilter or TextMesh.
    const Mesh* renderMesh() const override;
    bool laysOutGlyphs() const override;

private:
    const MeshSource* source() const;

    // The object's first mesh source, looked for again only once its components change or it is destroyed.
    mutable Ref<Component> sourceComponent_;
    mutable const MeshSource* source_ = nullptr;
    mutable std::uint64_t sourceVersion_ = 0;
    mutable bool sourceFound_ = false;
};

}  // namespace engine
