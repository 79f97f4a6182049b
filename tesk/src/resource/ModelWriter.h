#pragma once
// Writes the binary model format (".mob", "MOM" 1.4) from a skeleton, meshes and tags: the
// mirror of MOModel::loadBIN, used by the content generator and by tests. Owns copies of what
// it writes.
#include <string>
#include <vector>

#include "resource/MOGeometryBuffer.h"
#include "resource/MOSkeleton.h"
#include "resource/MOTag.h"

namespace tesk {

class ModelWriter {
public:
    struct Mesh {
        std::string name;
        std::string material;  // file name below "store/models/materials/"; empty: the default
        MOGeometryBuffer geometry;
    };

    // The whole file.
    std::string toBinary() const;
    // False (logged) when the file cannot be written whole.
    bool save(const std::string& path) const;

    MOSkeleton skeleton;
    std::vector<Mesh> meshes;
    std::vector<MOTag> tags;
};

}  // namespace tesk
