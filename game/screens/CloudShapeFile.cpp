/*
 * Turns the XML text of a cloud into its list of parts. load fetches the file through the content
 * manager and passes its bytes to parse, which reads one part after another and scales it. On
 * failure both log the path and return an empty shape.
 */
#include "screens/CloudShapeFile.h"

#include <cstdlib>
#include <tinyxml2.h>

#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace vek {

namespace {

// A missing attribute counts as 0, and so does text that atof cannot read, so a part with a bad
// radius stays in the shape with radius 0.
float attribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value != nullptr ? static_cast<float>(std::atof(value)) : 0.0f;
}

}  // namespace

CloudShape CloudShapeFile::parse(std::string_view text, const std::string& path, float positionScale,
                                 float radiusScale) {
    tinyxml2::XMLDocument document;
    // An empty text (a missing file) is a parse error like any other.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        tesk::Log::error("Clouds structure parsing error. %s:%i %s\n", path.c_str(),
                                        document.ErrorLineNum(), document.ErrorStr());
        return {};
    }
    CloudShape shape;
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* part = root != nullptr ? root->FirstChildElement("part") : nullptr;
         part != nullptr; part = part->NextSiblingElement("part")) {
        CloudPart cloudPart;
        // y and z change places: with a positionScale of 2, x=1 y=3 z=4 becomes (2, 8, 6).
        cloudPart.position = tesk::Vector3f(attribute(*part, "x") * positionScale,
                                            attribute(*part, "z") * positionScale,
                                            attribute(*part, "y") * positionScale);
        cloudPart.radius = attribute(*part, "radius") * radiusScale;
        shape.push_back(cloudPart);
    }
    return shape;
}

CloudShape CloudShapeFile::load(const std::string& path, float positionScale, float radiusScale) {
    std::unique_ptr<tesk::ResourceData> resource = tesk::ContentManager::getInstance()->FindResource(path);
    // An unopened resource of kind Cloud passes this test and reaches parse as empty text, which
    // logs and returns the empty shape there.
    if (!resource->isOpen() && resource->getKind() != tesk::ResourceKind::Cloud) {
        tesk::Log::error("Failed to load cloud from file: %s\n", path.c_str());
        return {};
    }
    const char* text = resource->isOpen() ? resource->data() : nullptr;
    return parse(text != nullptr ? std::string_view(text, static_cast<size_t>(resource->getSize())) : std::string_view(),
                 path, positionScale, radiusScale);
}

}  // namespace vek
