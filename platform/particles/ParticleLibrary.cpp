/*
 * Turns ".ptc" XML into a tree of folders with shared emitter definitions, writes such a tree back
 * and searches it. parse() walks the elements recursively and hands each emitter to readEmitter,
 * which reads attributes through readFloats and readColors and then checks ranges; the first fault
 * ends the walk and leaves an empty tree. toXml() writes the same attributes in forms these
 * readers accept, so both sides must change together. find() and textures() visit a folder's own
 * emitters before its subfolders.
 */
#include "platform/particles/ParticleLibrary.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "core/Format.h"

namespace tesk::particles {

namespace {

constexpr int kMaxParticlesPerEmitter = 10000;
constexpr int kMaxFolderDepth = 16;

// Reads exactly count finite floats separated by spaces.
bool readFloats(const char* text, float* out, int count) {
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so a value left by
        // an earlier call would make a good number fail.
        errno = 0;
        const float v = std::strtof(p, &end);
        if (end == p || errno != 0 || !std::isfinite(v)) {
            return false;
        }
        out[i] = v;
        p = end;
    }
    while (*p == ' ') {
        ++p;
    }
    return *p == '\0';
}

bool readColors(const char* text, uint32_t* out) {
    const char* p = text;
    for (int i = 0; i < 2; ++i) {
        // Spaces are skipped by hand because strtoul would skip them too and they would then count
        // towards the eight characters tested below: "ff8000" measures 6 and is refused.
        while (*p == ' ') {
            ++p;
        }
        char* end = nullptr;
        const unsigned long v = std::strtoul(p, &end, 16);
        if (end - p != 8) {
            return false;
        }
        out[i] = static_cast<uint32_t>(v);
        p = end;
    }
    return *p == '\0';
}

std::string floats(const float* v, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out += ' ';
        }
        // Nine significant digits bring any finite float back unchanged through strtof, so
        // repeated writing and reading does not drift.
        out += format("%.9g", static_cast<double>(v[i]));
    }
    return out;
}

// Fills the definition from an <emitter> element; the text of the first fault otherwise.
std::string readEmitter(const tinyxml2::XMLElement& e, EmitterDefinition& d) {
    const char* name = e.Attribute("name");
    const char* texture = e.Attribute("texture");
    if (name == nullptr || *name == '\0') {
        return "emitter without a name";
    }
    // Stored before the other checks so that parse() can name the emitter in the fault text when a
    // later field is refused.
    d.name = name;
    if (texture == nullptr || *texture == '\0') {
        return "no texture";
    }
    d.texture = texture;
    if (d.texture.find("..") != std::string::npos || d.texture.find('/') != std::string::npos ||
        d.texture.find('\\') != std::string::npos) {
        return "texture is not a plain file name";
    }
    struct FloatField {
        const char* attribute;
        float* out;
        int count;
        bool required;
    };
    // The table below writes only floats, so the flag and the two whole numbers pass through
    // locals. A missing loop keeps the definition's initial value, as other optional fields do,
    // whereas a missing burst becomes 0.
    float loop = d.loop ? 1.0f : 0.0f;
    float burst = 0.0f;
    float max = -1.0f;
    const FloatField fields[] = {
        {"frame", d.frame, 4, false},   {"loop", &loop, 1, false},       {"duration", &d.duration, 1, false},
        {"rate", &d.rate, 1, false},    {"burst", &burst, 1, false},     {"max", &max, 1, true},
        {"life", d.life, 2, true},      {"speed", d.speed, 2, false},    {"cone", &d.cone, 1, false},
        {"direction", d.direction, 3, false}, {"gravity", d.gravity, 3, false}, {"radius", &d.radius, 1, false},
        {"size", d.size, 2, true},
    };
    for (const FloatField& f : fields) {
        const char* text = e.Attribute(f.attribute);
        if (text == nullptr) {
            if (f.required) {
                return format("field '%s' missing", f.attribute);
            }
            continue;
        }
        if (!readFloats(text, f.out, f.count)) {
            return format("field '%s' malformed", f.attribute);
        }
    }
    if (const char* color = e.Attribute("color"); color != nullptr && !readColors(color, d.color)) {
        return "field 'color' malformed";
    }
    const char* blend = e.Attribute("blend");
    if (blend != nullptr && std::string(blend) != "add" && std::string(blend) != "alpha") {
        return "field 'blend' is neither add nor alpha";
    }
    d.additive = blend != nullptr && std::string(blend) == "add";
    d.loop = loop != 0.0f;
    // Tested before the cast, since converting a float beyond int's range is undefined. 0.5 is
    // refused; 2.7 passes and is cut to 2.
    if (max < 1.0f || max > kMaxParticlesPerEmitter) {
        return "field 'max' out of range";
    }
    d.maxParticles = static_cast<int>(max);
    // Compared with the uncut max. Both are cut downwards, so burst still cannot exceed
    // maxParticles: 2.6 against 2.7 gives 2 and 2.
    if (burst < 0.0f || burst > max) {
        return "field 'burst' out of range";
    }
    d.burst = static_cast<int>(burst);
    // life and speed are low-high pairs whose ends may be equal; the two sizes may come in either
    // order but not below 0. cone admits 0 and 180 themselves.
    if (d.life[0] <= 0.0f || d.life[1] < d.life[0] || d.rate < 0.0f || d.duration <= 0.0f || d.radius < 0.0f ||
        d.size[0] < 0.0f || d.size[1] < 0.0f || d.speed[1] < d.speed[0] || d.cone < 0.0f || d.cone > 180.0f) {
        return "a field is out of range";
    }
    const float length = std::sqrt(d.direction[0] * d.direction[0] + d.direction[1] * d.direction[1] +
                                   d.direction[2] * d.direction[2]);
    if (length <= 0.0f) {
        return "field 'direction' is zero";
    }
    // Scales the axis to unit length: "0 3 4" has length 5 and becomes 0, 0.6, 0.8.
    for (float& c : d.direction) {
        c /= length;
    }
    return {};
}

}  // namespace

// Replaces the whole tree, so pointers to subfolders taken earlier, such as those
// ParticleKit::File keeps in its path, dangle after this call. Definitions already handed out live
// on through their shared pointers.
bool ParticleLibrary::parse(const char* data, size_t size) {
    root_ = Folder{};
    fault_.clear();
    tinyxml2::XMLDocument document;
    if (data == nullptr || document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        fault_ = "not a particle library";
        return false;
    }
    const tinyxml2::XMLElement* top = document.FirstChildElement("ptc");
    if (top == nullptr || top->IntAttribute("version", 0) != 1) {
        fault_ = "no <ptc version=\"1\"> root";
        return false;
    }
    // One set serves the whole walk, so a name may occur once per library, not once per folder;
    // lookup by name is therefore unambiguous after a parse.
    std::set<std::string> names;
    std::string& fault = fault_;
    std::function<bool(const tinyxml2::XMLElement&, Folder&, int)> readFolder =
        [&](const tinyxml2::XMLElement& element, Folder& folder, int depth) {
            // The top element has depth 0, so sixteen nested folders pass and a seventeenth is
            // refused, which bounds the recursion.
            if (depth > kMaxFolderDepth) {
                fault = "folders nested too deep";
                return false;
            }
            for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                const std::string tag = child->Name();
                if (tag == "folder") {
                    const char* name = child->Attribute("name");
                    // Folder navigation in ParticleKit takes "" for the root and ".." for the
                    // parent, so folders with these names could not be entered.
                    if (name == nullptr || *name == '\0' || std::string(name) == "..") {
                        fault = "folder without a usable name";
                        return false;
                    }
                    folder.folders.push_back(Folder{name, {}, {}});
                    // The reference to back() holds during the recursion because the call adds
                    // only to that folder's own vectors; the next push_back here may move it.
                    if (!readFolder(*child, folder.folders.back(), depth + 1)) {
                        return false;
                    }
                } else if (tag == "emitter") {
                    auto definition = std::make_shared<EmitterDefinition>();
                    fault = readEmitter(*child, *definition);
                    if (!fault.empty()) {
                        fault = format("emitter '%s': %s", definition->name, fault);
                        return false;
                    }
                    if (!names.insert(definition->name).second) {
                        fault = format("emitter '%s' named twice", definition->name);
                        return false;
                    }
                    folder.emitters.push_back(std::move(definition));
                }
            }
            return true;
        };
    if (!readFolder(*top, root_, 0)) {
        // Drops the folders and emitters read before the fault, so a refused library does not show
        // part of its content.
        root_ = Folder{};
        return false;
    }
    return true;
}

// Writes emitters before subfolders, so a file that mixed them comes back reordered, though the
// order within each kind stays. Fields equal to a default are written too.
std::string ParticleLibrary::toXml() const {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* top = document.NewElement("ptc");
    top->SetAttribute("version", 1);
    document.InsertEndChild(top);
    std::function<void(const Folder&, tinyxml2::XMLElement*)> writeFolder = [&](const Folder& folder,
                                                                                 tinyxml2::XMLElement* element) {
        for (const auto& d : folder.emitters) {
            tinyxml2::XMLElement* e = document.NewElement("emitter");
            e->SetAttribute("name", d->name.c_str());
            e->SetAttribute("texture", d->texture.c_str());
            e->SetAttribute("frame", floats(d->frame, 4).c_str());
            e->SetAttribute("blend", d->additive ? "add" : "alpha");
            e->SetAttribute("loop", d->loop ? 1 : 0);
            e->SetAttribute("duration", floats(&d->duration, 1).c_str());
            e->SetAttribute("rate", floats(&d->rate, 1).c_str());
            e->SetAttribute("burst", d->burst);
            e->SetAttribute("max", d->maxParticles);
            e->SetAttribute("life", floats(d->life, 2).c_str());
            e->SetAttribute("speed", floats(d->speed, 2).c_str());
            e->SetAttribute("cone", floats(&d->cone, 1).c_str());
            e->SetAttribute("direction", floats(d->direction, 3).c_str());
            e->SetAttribute("gravity", floats(d->gravity, 3).c_str());
            e->SetAttribute("radius", floats(&d->radius, 1).c_str());
            e->SetAttribute("size", floats(d->size, 2).c_str());
            // Padded to eight digits because readColors refuses shorter numbers: 0xff00 becomes
            // 0000ff00.
            e->SetAttribute("color", format("%08x %08x", d->color[0], d->color[1]).c_str());
            element->InsertEndChild(e);
        }
        for (const Folder& sub : folder.folders) {
            tinyxml2::XMLElement* f = document.NewElement("folder");
            f->SetAttribute("name", sub.name.c_str());
            element->InsertEndChild(f);
            writeFolder(sub, f);
        }
    };
    writeFolder(root_, top);
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

std::shared_ptr<const EmitterDefinition> ParticleLibrary::find(const std::string& name) const {
    std::function<std::shared_ptr<const EmitterDefinition>(const Folder&)> search =
        [&](const Folder& folder) -> std::shared_ptr<const EmitterDefinition> {
        for (const auto& d : folder.emitters) {
            if (d->name == name) {
                return d;
            }
        }
        for (const Folder& sub : folder.folders) {
            if (auto d = search(sub)) {
                return d;
            }
        }
        return nullptr;
    };
    return search(root_);
}

std::vector<std::string> ParticleLibrary::textures() const {
    std::vector<std::string> out;
    std::function<void(const Folder&)> collect = [&](const Folder& folder) {
        for (const auto& d : folder.emitters) {
            // Searching the result itself keeps first-use order, which a sorted set would lose.
            if (std::find(out.begin(), out.end(), d->texture) == out.end()) {
                out.push_back(d->texture);
            }
        }
        for (const Folder& sub : folder.folders) {
            collect(sub);
        }
    };
    collect(root_);
    return out;
}

}  // namespace tesk::particles
