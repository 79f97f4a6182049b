#pragma once
// One entry of a model's mesh list: the mesh (owned) and the material it is drawn with (owned
// by the content cache), with the material's file name as the model names it.
#include <memory>
#include <string>

#include "resource/MOMesh.h"
#include "resource/ModelServices.h"

namespace tesk {

class MOMaterial;
class ResourceData;

class WrappedMesh {
public:
    WrappedMesh() = default;

    // Builds the entry at the record's position (".mob") or current element (".mox"); the
    // mesh is null for other kinds and empty after a logged failure.
    static std::unique_ptr<WrappedMesh> MOMesh(ResourceData& record, const ModelServices& services);

    // Loads "store/models/materials/<name>" ("default.mom" for an empty name) when a renderer
    // exists; the name is kept either way. True when a material was obtained.
    bool setMaterial(const std::string& fileName, const ModelServices& services);

    // Draws the mesh with its material when it has both.
    void draw();

    tesk::MOMesh* getMesh() const { return mesh_.get(); }
    MOMaterial* getMaterial() const { return material_; }
    const std::string& getMaterialFileName() const { return materialFileName_; }
    const std::string& getMeshName() const { return meshName_; }
    // Whether the record held the entry whole.
    bool isLoaded() const { return loaded_; }

private:
    std::unique_ptr<tesk::MOMesh> mesh_;
    MOMaterial* material_ = nullptr;
    std::string materialFileName_;
    std::string meshName_;
    bool loaded_ = false;
};

}  // namespace tesk
