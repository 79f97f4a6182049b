/*
 * Turns a material's settings into XML text with tinyxml2 and writes that text to a file in one
 * piece. Blending, alpha test, depth and program get an element only when they differ from the
 * defaults, so a reader has to assume the same defaults.
 */
#include "MaterialWriter.h"

#include <tinyxml2.h>

#include <cstdio>

namespace quorlund::models {

std::string MaterialWriter::toText() const {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("material");
    document.InsertEndChild(root);
    for (const Texture& texture : textures) {
        tinyxml2::XMLElement* element = root->InsertNewChildElement("texture");
        element->SetAttribute("name", texture.name.c_str());
        element->SetAttribute("type", "2D");
        element->SetAttribute("src", texture.source.c_str());
        if (!texture.wrap.empty()) {
            element->SetAttribute("wrap", texture.wrap.c_str());
        }
        element->SetAttribute("mipmap", texture.mipmap ? "true" : "false");
    }
    if (blend) {
        root->InsertNewChildElement("blend");
    }
    // Zero is a real reference and is written; only negative values mean no test.
    if (alphaReference >= 0) {
        root->InsertNewChildElement("alphatest")->SetAttribute("ref", alphaReference);
    }
    // One switch turned off writes both: depthWrite alone off gives test="true" write="false".
    if (!depthTest || !depthWrite) {
        tinyxml2::XMLElement* depth = root->InsertNewChildElement("depth");
        depth->SetAttribute("test", depthTest ? "true" : "false");
        depth->SetAttribute("write", depthWrite ? "true" : "false");
    }
    // Uniforms belong to the program and are dropped without one.
    if (!program.empty()) {
        root->InsertNewChildElement("program")->SetAttribute("filename", program.c_str());
        for (const Uniform& uniform : uniforms) {
            tinyxml2::XMLElement* element = root->InsertNewChildElement("uniform");
            element->SetAttribute("name", uniform.name.c_str());
            element->SetAttribute("type", uniform.type.c_str());
            element->SetAttribute("value", uniform.value.c_str());
        }
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

bool MaterialWriter::save(const std::string& path) const {
    const std::string text = toText();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    // The file is closed even after a short write, and the close counts too, since buffered bytes
    // may fail only then.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace quorlund::models
