#pragma once
// Reader of the hub's cloud shapes (".cloud"): an XML document whose first element holds
// `part` elements with the attributes x, y, z and radius. Files are y-up; the parts come back
// z-up, positions times positionScale and radii times radiusScale. Main thread only.
#include <string>
#include <string_view>

#include "screens/CloudPart.h"

namespace vek {

class CloudShapeFile {
public:
    // The shape in the text; empty (logged with the path) when it does not parse.
    static CloudShape parse(std::string_view text, const std::string& path, float positionScale, float radiusScale);
    // The shape of the content file; empty (logged) when it cannot be read or parsed.
    static CloudShape load(const std::string& path, float positionScale, float radiusScale);
};

}  // namespace vek
