/*
 * Loads, blends and saves animations that hold a full copy of the mesh vertices and tags for each
 * frame. LoadFromResource picks the binary or the XML reader by resource kind; both fill the
 * frames first and set the timing last. Transform and interpolateTag then write the blend of two
 * frames into a mesh or tag that the caller owns. They look up the entry in frame a and reuse its
 * index in frame b, so buffers and tags must keep the same order in both frames. A binary or XML
 * read that fails leaves the frame list empty.
 */
#include "resource/MOPervertexAnimation.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/StringConvert.h"
#include "resource/BinaryRead.h"
#include "resource/BinaryWriter.h"
#include "resource/MOMesh.h"
#include "resource/MOVertexBuffer.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr int kMaxNameLength = 128;
// Three letters, one version byte and four bytes the loader does not look at; SaveToFile writes
// those four as zero.
constexpr int kHeaderBytes = 8;

// The least a frame can take in the file, by version: its counts.
int minimumFrameBytes(int version) { return version == 3 ? 4 : version == 1 ? 8 : 4; }

// Returns false in every case, so a reader can log and fail in one return statement.
bool shortRecord(ResourceData& record) {
    Log::error("MOPervertexAnimation::LoadFromBinary() Unexpected end of '%s'\n", record.getName());
    return false;
}

}  // namespace

// Both binary kinds share one reader, because the layout is chosen from the header bytes and not
// from the kind.
bool MOPervertexAnimation::LoadFromResource(ResourceData& record) {
    if (!record.isOpen()) {
        Log::error("Can't load animation from file '%s'", record.getName());
        return false;
    }
    switch (record.getKind()) {
        case ResourceKind::Vobva:
        case ResourceKind::Mobva:
            return LoadFromBinary(record);
        case ResourceKind::Moxva:
            return LoadFromXML(record);
        default:
            Log::error("Can't load animation from file '%s'. Animation have unknown format", record.getName());
            return false;
    }
}

// Takes the list by value and moves it in, so a caller can hand over its frames without a copy.
// The frame rate is kept.
void MOPervertexAnimation::setFrames(std::vector<MOPervertexFrame> newFrames) {
    frames = std::move(newFrames);
    setTiming(static_cast<int>(frames.size()), frameRate_);
}

// Version 3 stores 16-bit counts and name lengths and its tags in the half form; the other
// versions use 32-bit ones. On failure the frame may be partly filled, and LoadFromBinary then
// drops the whole list.
bool MOPervertexAnimation::readFrame(ResourceData& record, int version, MOPervertexFrame& frame) {
    int bufferCount = 0, tagCount = 0;
    if (version == 3) {
        uint16_t buffers = 0, tags = 0;
        if (!record.readU16(buffers) || !record.readU16(tags)) {
            return shortRecord(record);
        }
        bufferCount = buffers;
        tagCount = tags;
    } else {
        int32_t buffers = 0, tags = 0;
        // Version 0 has no tag count in the file, so tags stays 0 and the tag loop below does not
        // run.
        if (!binary::readI32(record, buffers) || (version == 1 && !binary::readI32(record, tags))) {
            return shortRecord(record);
        }
        bufferCount = buffers;
        tagCount = tags;
    }
    // Every geometry record and tag takes at least a few bytes.
    if (!binary::fits(record, bufferCount, 2) || !binary::fits(record, tagCount, 2)) {
        return shortRecord(record);
    }
    // Sized only after the counts were checked against the record, so a damaged count is refused
    // before it can ask for a huge allocation.
    frame.buffers.resize(static_cast<size_t>(bufferCount));
    for (MOGeometryBuffer& buffer : frame.buffers) {
        if (!MOVertexBuffer::LoadFromResource(record, buffer)) {
            return false;
        }
    }
    frame.tags.resize(static_cast<size_t>(tagCount));
    for (MOTag& tag : frame.tags) {
        bool ok;
        if (version == 3) {
            uint16_t length = 0;
            // The && chain stops at the first failed read, so a name is not read with a length
            // that never arrived.
            ok = record.readU16(length) && binary::readName(record, length, kMaxNameLength, tag.name) &&
                 tag.fromBinaryHalf(record);
        } else {
            int32_t length = 0;
            ok = binary::readI32(record, length) && binary::readName(record, length, kMaxNameLength, tag.name) &&
                 tag.fromBinary(record);
        }
        if (!ok) {
            return shortRecord(record);
        }
    }
    return true;
}

// Reads the optional header, then the name, rate and frame count in the widths of that version,
// then the frames one after another.
bool MOPervertexAnimation::LoadFromBinary(ResourceData& record) {
    frames.clear();
    record.data();
    record.seek(0, 0);
    char header[kHeaderBytes] = {};
    int version = 0;
    if (record.Read(header, kHeaderBytes) == kHeaderBytes &&
        (std::memcmp(header, "TVA", 3) == 0 || std::memcmp(header, "OVA", 3) == 0)) {
        // The cast keeps the byte positive: 0xFF becomes version 255 and not -1 where char is
        // signed.
        version = static_cast<uint8_t>(header[3]);
    } else {
        // Without the letters the file is version 0 and has no header. The bytes just read already
        // belong to the name length and name, so reading starts again from the beginning.
        record.seek(0, 0);
    }
    if (version != 0 && version != 1 && version != 3) {
        // Nothing after the header is known; the animation stays empty and is never played.
        Log::warning("MOPervertexAnimation::LoadFromBinary() Unknown version %d of '%s'\n", version,
                     record.getName());
        // Clears timing left from an earlier load, so that the frame count agrees with the empty
        // list.
        setTiming(0, 0);
        return true;
    }
    int nameLength = 0, rate = 0, count = 0;
    if (version == 3) {
        uint16_t length = 0, rate16 = 0, count16 = 0;
        if (!record.readU16(length) || !binary::readName(record, length, kMaxNameLength, animationName_) ||
            !record.readU16(rate16) || !record.readU16(count16)) {
            return shortRecord(record);
        }
        rate = rate16;
        count = count16;
    } else {
        int32_t length = 0;
        if (!binary::readI32(record, length)) {
            return shortRecord(record);
        }
        // Only warns; the read below still goes ahead and gets the same limit.
        if (version == 0 && length > kMaxNameLength) {
            Log::warning("Animation name in '%s' too long. Max size is %d", record.getName(), kMaxNameLength);
        }
        nameLength = length;
        int32_t rate32 = 0, count32 = 0;
        if (!binary::readName(record, nameLength, kMaxNameLength, animationName_) ||
            !binary::readI32(record, rate32) || !binary::readI32(record, count32)) {
            return shortRecord(record);
        }
        rate = rate32;
        count = count32;
    }
    // The count is tested before the resize. In version 1 a frame takes at least its two 32-bit
    // counts, so 1000 frames need 8000 bytes or more.
    if (count < 0 || !binary::fits(record, count, minimumFrameBytes(version))) {
        Log::error("MOPervertexAnimation::LoadFromBinary() %d frames exceed '%s'\n", count, record.getName());
        return false;
    }
    frames.resize(static_cast<size_t>(count));
    for (MOPervertexFrame& frame : frames) {
        if (!readFrame(record, version, frame)) {
            // Also drops the frames that did load, so no caller sees half an animation.
            frames.clear();
            return false;
        }
    }
    // Reached only when each frame was read in full, so the count equals the size of the list.
    setTiming(count, rate);
    return true;
}

bool MOPervertexAnimation::LoadFromXML(ResourceData& record) {
    frames.clear();
    const tinyxml2::XMLElement* root = record.getXmlElement();
    if (!root) {
        Log::error("MOPervertexAnimation::LoadFromXML() Can't get XML data\n");
        return false;
    }
    // The loops below walk non-const element pointers, which a const root does not give.
    tinyxml2::XMLElement* animation = const_cast<tinyxml2::XMLElement*>(root->FirstChildElement("animation"));
    // A document without an animation element still counts as loaded: there are no frames, and the
    // name and timing stay as they were.
    if (!animation) {
        return true;
    }
    const char* name = animation->Attribute("name");
    animationName_ = name ? name : "";
    unsigned count = 0;
    int rate = 0;
    StringToUInt(animation->Attribute("frames"), count);
    StringToInt(animation->Attribute("frameRate"), rate);
    // A frame element takes several characters, so a record cannot honestly state more frames than
    // its size. This bounds the resize below.
    if (count > static_cast<unsigned>(record.getSize())) {
        Log::error("MOPervertexAnimation::LoadFromXML() %u frames exceed '%s'\n", count, record.getName());
        return false;
    }
    frames.resize(count);
    // Logs, drops the frames read so far and returns false, so that an error inside the nested
    // loops can leave in one statement.
    const auto failAll = [this](const char* message) {
        Log::error("%s", message);
        frames.clear();
        return false;
    };
    size_t index = 0;
    for (tinyxml2::XMLElement* frameElement = animation->FirstChildElement("frame"); frameElement;
         frameElement = frameElement->NextSiblingElement("frame"), ++index) {
        // More frame elements than stated fail the load, while fewer are accepted. With 3 stated
        // and 2 present, the third frame stays without buffers and tags but still counts in the
        // timing.
        if (index >= frames.size()) {
            return failAll("MOPervertexAnimation::LoadFromXML() Frames buffer overflow\n");
        }
        MOPervertexFrame& frame = frames[index];
        if (tinyxml2::XMLElement* meshes = frameElement->FirstChildElement("meshes")) {
            unsigned meshCount = 0;
            StringToUInt(meshes->Attribute("count"), meshCount);
            for (tinyxml2::XMLElement* mesh = meshes->FirstChildElement("mesh"); mesh;
                 mesh = mesh->NextSiblingElement("mesh")) {
                // The stated count is an upper limit: the first mesh beyond it fails the load, and
                // fewer meshes pass.
                if (frame.buffers.size() >= meshCount) {
                    return failAll("MOPervertexAnimation::LoadFromXML() Frames vertex buffer overflow\n");
                }
                // LoadFromText takes its element from the record, so the mesh is made current for
                // that call. The pop comes before the result is tested, which keeps the stack
                // balanced on failure too.
                record.pushXmlElement(mesh);
                MOGeometryBuffer buffer;
                const bool loaded = MOVertexBuffer::LoadFromText(record, buffer);
                record.popXmlElement();
                if (!loaded) {
                    frames.clear();
                    return false;
                }
                frame.buffers.push_back(std::move(buffer));
            }
        }
        if (tinyxml2::XMLElement* tags = frameElement->FirstChildElement("tags")) {
            unsigned tagCount = 0;
            StringToUInt(tags->Attribute("count"), tagCount);
            for (tinyxml2::XMLElement* tag = tags->FirstChildElement("tag"); tag;
                 tag = tag->NextSiblingElement("tag")) {
                if (frame.tags.size() >= tagCount) {
                    return failAll("MOPervertexAnimation::LoadFromXML() Frames tag buffer overflow\n");
                }
                MOTag value;
                if (!value.fromXMLElement(tag)) {
                    // A tag that cannot be read is left out and the load goes on, whereas a bad
                    // mesh ends it. Skipped tags do not use up the stated count.
                    Log::error("MOPervertexAnimation::LoadFromXML() Load tag from XML failed\n");
                    continue;
                }
                frame.tags.push_back(value);
            }
        }
    }
    setTiming(static_cast<int>(count), rate);
    return true;
}

// Nothing changes when either index is out of range or the mesh has no matching buffer. Positions
// are blended from the stored frames and not from the mesh, so repeated calls do not build up
// error.
void MOPervertexAnimation::Transform(MOMesh& mesh, int a, int b, float t) const {
    const int count = static_cast<int>(frames.size());
    if (count == 0 || a < 0 || b < 0 || a >= count || b >= count) {
        return;
    }
    const MOPervertexFrame& from = frames[static_cast<size_t>(a)];
    const MOPervertexFrame& to = frames[static_cast<size_t>(b)];
    size_t index = 0;
    // A frame with a single buffer applies to the mesh whatever its name; with none or several,
    // the name decides.
    if (from.buffers.size() != 1) {
        const auto found = std::find_if(from.buffers.begin(), from.buffers.end(),
                                        [&mesh](const MOGeometryBuffer& buffer) { return buffer.name == mesh.name; });
        if (found == from.buffers.end()) {
            Log::error("MOPervertexAnimation::Transform() Mesh '%s' not found in object\n", mesh.name);
            return;
        }
        index = static_cast<size_t>(found - from.buffers.begin());
    }
    // Frame b is addressed by the index found in frame a, and its buffer name is not compared.
    if (index >= to.buffers.size()) {
        Log::error("MOPervertexAnimation::Transform() Mesh '%s' missing in frame %d of '%s'\n", mesh.name, b,
                   animationName_);
        return;
    }
    const std::vector<MOVertex>& source = from.buffers[index].vertices;
    const std::vector<MOVertex>& target = to.buffers[index].vertices;
    // The shortest array sets the loop, so no index runs past an end. With 100 draw vertices and
    // 80 in each frame, 80 are blended and the last 20 draw vertices stay as they were.
    const size_t vertexCount = std::min({mesh.drawVertices.size(), source.size(), target.size()});
    mesh.bufferVertices.resize(mesh.drawVertices.size());
    for (size_t vertex = 0; vertex < vertexCount; ++vertex) {
        const MOVertex& va = source[vertex];
        const MOVertex& vb = target[vertex];
        MODrawVertex& current = mesh.drawVertices[vertex];
        const Vector3f position = Vector3f::lerp(va.position, vb.position, t);
        // The normal is blended only along with a changed position; a vertex that stays in place
        // keeps the normal it has.
        if (position != current.position) {
            current.position = position;
            current.normal = Vector3f::lerp(va.normal, vb.normal, t);
        }
        // At 0 and 1 the stored value is taken directly, so rounding cannot shift it. Between them
        // the blend is linear: from 0.2 to 0.6 at t 0.25 gives 0.3.
        current.u = t == 0.0f ? va.u : t == 1.0f ? vb.u : va.u + (vb.u - va.u) * t;
        current.v = t == 0.0f ? va.v : t == 1.0f ? vb.v : va.v + (vb.v - va.v) * t;
        mesh.bufferVertices[vertex] = current;
    }
    // Set even when no vertex moved, since the texture coordinates may have changed.
    mesh.dirty = true;
}

// Finds the tag by name in frame a and takes the same index in frame b. When either is missing,
// the tag keeps its values and is not marked dirty, and nothing is logged.
void MOPervertexAnimation::interpolateTag(MOTag& tag, int a, int b, float t) const {
    const int count = static_cast<int>(frames.size());
    if (count == 0 || a < 0 || b < 0 || a >= count || b >= count) {
        return;
    }
    const std::vector<MOTag>& from = frames[static_cast<size_t>(a)].tags;
    const std::vector<MOTag>& to = frames[static_cast<size_t>(b)].tags;
    const auto found =
        std::find_if(from.begin(), from.end(), [&tag](const MOTag& candidate) { return candidate.name == tag.name; });
    if (found == from.end()) {
        return;
    }
    const size_t index = static_cast<size_t>(found - from.begin());
    if (index >= to.size()) {
        return;
    }
    const MOTag& ta = from[index];
    const MOTag& tb = to[index];
    if (interpolate_) {
        tag.position = Vector3f::lerp(ta.position, tb.position, t);
        tag.scale = Vector3f::lerp(ta.scale, tb.scale, t);
        tag.rotation = Quaternionf::slerp(ta.rotation, tb.rotation, t);
        // A fade from 1 to 0 gives 0.75 at t 0.25; both ends are taken exactly.
        tag.visibility = t == 0.0f ? ta.visibility : t == 1.0f ? tb.visibility : ta.visibility + (tb.visibility - ta.visibility) * t;
        // A flag cannot be blended, so frame a's value holds for the whole step.
        tag.enabled = ta.enabled;
    } else {
        // Without interpolation the tag holds frame a's pose, and only the enabled flag looks at
        // frame b: at t 0.4 it is still a's, from 0.5 on it is b's.
        tag.position = ta.position;
        tag.rotation = ta.rotation;
        tag.scale = ta.scale;
        tag.visibility = ta.visibility;
        tag.enabled = t < 0.5f ? ta.enabled : tb.enabled;
    }
    tag.dirty = true;
}

// Changes the stored frames themselves, so later blends and saves use the result; a mesh already
// blended changes only at its next Transform.
void MOPervertexAnimation::FlipTexCoordV() {
    for (MOPervertexFrame& frame : frames) {
        for (MOGeometryBuffer& buffer : frame.buffers) {
            buffer.FlipTexCoordV();
        }
    }
}

// Writes the version 1 layout whichever version was loaded, in the field order that LoadFromBinary
// reads.
bool MOPervertexAnimation::SaveToFile(const std::string& path) {
    BinaryWriter out;
    // The letters, the version byte and the zero word make up the header: 3 + 1 + 4 = 8 bytes.
    out.text("TVA");
    out.u8(1);
    out.u32(0);
    out.i32(static_cast<int32_t>(animationName_.size()));
    out.text(animationName_);
    out.i32(frameRate_);
    out.i32(frameCount_);
    for (int index = 0; index < frameCount_; ++index) {
        static const MOPervertexFrame kEmpty;
        // The file states frameCount_, so exactly that many frames must follow. If it is 5 and
        // only 3 are held, the last two are written as empty frames, each just two zero counts.
        const MOPervertexFrame& frame =
            index < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(index)] : kEmpty;
        // Both counts come before any geometry, because readFrame checks and sizes both lists
        // first.
        out.i32(static_cast<int32_t>(frame.buffers.size()));
        out.i32(static_cast<int32_t>(frame.tags.size()));
        for (const MOGeometryBuffer& buffer : frame.buffers) {
            buffer.writeBinary(out);
        }
        for (const MOTag& tag : frame.tags) {
            tag.writeBinary(out);
        }
    }
    if (!out.save(path)) {
        Log::error("MOPervertexAnimation::SaveToFile() Can't write '%s'\n", path);
        return false;
    }
    return true;
}

}  // namespace tesk
