/*
 * Builds one mesh-and-material pair from a model record, in XML or binary form. The two names are
 * read first, then the mesh is constructed from the same record, and last the material is fetched
 * from the content manager. An early return leaves the entry without a mesh, which drawing
 * tolerates, so callers get an entry in every case.
 */
#include "resource/WrappedMesh.h"

#include <tinyxml2.h>

#include "core/Log.h"
#include "resource/BinaryRead.h"
#include "resource/ContentManager.h"
#include "resource/MOMaterial.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr int kMaxNameLength = 128;

bool readShortName(ResourceData& record, const char* what, std::string& out) {
    int16_t length = 0;
    if (!binary::readI16(record, length)) {
        return false;
    }
    // An overlong name only warns here; the outcome is decided by readName, which gets the same
    // limit.
    if (length > kMaxNameLength) {
        Log::warning("%s name in '%s' too long. Max size is %d", what, record.getName(), kMaxNameLength);
    }
    return binary::readName(record, length, kMaxNameLength, out);
}

}  // namespace

std::unique_ptr<WrappedMesh> WrappedMesh::MOMesh(ResourceData& record, const ModelServices& services) {
    auto entry = std::make_unique<WrappedMesh>();
    std::string materialName;
    switch (record.getKind()) {
        case ResourceKind::Mox: {
            const tinyxml2::XMLElement* element = record.getXmlElement();
            if (!element) {
                Log::error("WrappedMesh::MOMesh() Mesh loading error\n");
                return entry;
            }
            const char* name = element->Attribute("name");
            const char* material = element->Attribute("material");
            // An absent attribute comes back as null, which a std::string must not be built from.
            // An empty material name later selects "default.mom".
            entry->meshName_ = name ? name : "";
            materialName = material ? material : "";
            break;
        }
        case ResourceKind::Mob:
            // The names are read in stored order, mesh before material, and each read advances the
            // record.
            if (!readShortName(record, "Mesh", entry->meshName_) ||
                !readShortName(record, "Material", materialName)) {
                Log::error("WrappedMesh::MOMesh() Mesh loading error\n");
                return entry;
            }
            break;
        default:
            entry->setMaterial("", services);
            return entry;
    }
    // The tesk:: prefix is needed because inside this class MOMesh names the static function.
    entry->mesh_ = std::make_unique<tesk::MOMesh>(record, services.renderer);
    entry->loaded_ = entry->mesh_->isLoaded();
    // The material is requested even when the mesh failed to load; the loaded flag reflects the
    // mesh alone.
    entry->setMaterial(materialName, services);
    return entry;
}

bool WrappedMesh::setMaterial(const std::string& fileName, const ModelServices& services) {
    materialFileName_ = fileName.empty() ? "default.mom" : fileName;
    // Returning here leaves the previous material pointer in place although the file name has
    // changed.
    if (!services.renderer || !services.content) {
        return false;
    }
    material_ = services.content->LoadMaterial("store/models/materials/" + materialFileName_);
    return material_ != nullptr;
}

void WrappedMesh::draw() {
    if (mesh_ && material_) {
        mesh_->draw(material_);
    }
}

}  // namespace tesk
