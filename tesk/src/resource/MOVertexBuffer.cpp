/*
 * Chooses a reader by the record's kind and, for XML, builds the vertices, weights and faces of a
 * geometry buffer. The binary kinds go to the buffer's own loaders. The XML path clears the
 * buffer, then takes the name and box, the vertices with their weights, and last the faces. The
 * weights of all vertices share one array, in which each vertex keeps the start and length of its
 * run. Stated counts are compared with the record's size before memory is reserved for them.
 */
#include "resource/MOVertexBuffer.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "core/Log.h"
#include "core/StringConvert.h"
#include "resource/MOGeometryBuffer.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// Empties the buffer so that a caller never sees half a mesh. The reason is logged before this is
// called, as the buffer doesn't know it.
bool fail(MOGeometryBuffer& buffer) {
    buffer.clear();
    return false;
}

// The counts in XML size allocations; larger ones cannot be honest for a record of this size.
bool plausibleCount(ResourceData& record, unsigned count) {
    // An element takes more than one byte of text, so a true count stays below the byte size. A
    // record of 2000 bytes that states 2001 vertices is refused.
    return count <= static_cast<unsigned>(record.getSize());
}

}  // namespace

bool MOVertexBuffer::LoadFromResource(ResourceData& record, MOGeometryBuffer& buffer) {
    switch (record.getKind()) {
        case ResourceKind::Mob:
        case ResourceKind::Mobva:
            return buffer.LoadFromBinary(record);
        case ResourceKind::Mox:
        case ResourceKind::Moxva:
            // The XML reader works on the record's current element, so for geometry nested in a
            // larger document the caller must push that element first.
            return LoadFromText(record, buffer);
        case ResourceKind::Vobva:
            return buffer.LoadFromHalf(record);
        default:
            Log::error("MOVertexBuffer::LoadFromResource() Unknown resource '%s' format\n", record.getName());
            return false;
    }
}

bool MOVertexBuffer::LoadFromText(ResourceData& record, MOGeometryBuffer& buffer) {
    buffer.clear();
    // This is the top of the record's element stack, which is the root unless something was
    // pushed. The stack is left as it was found.
    const tinyxml2::XMLElement* element = record.getXmlElement();
    if (!element) {
        Log::error("Loading XML data from resource '%s' failed\n", record.getName());
        return fail(buffer);
    }
    const char* name = element->Attribute("name");
    buffer.name = name ? name : "";
    // The box is optional, and without it the bounds stay as clear() left them. Once the element
    // is there, both corners must convert.
    if (const tinyxml2::XMLElement* box = element->FirstChildElement("oobb")) {
        if (!StringToVector3f(box->Attribute("min"), buffer.boxMin)) {
            Log::error("MOVertexBuffer::LoadFromText() String to Vector3f (OBB min) conversation error\n");
            return fail(buffer);
        }
        if (!StringToVector3f(box->Attribute("max"), buffer.boxMax)) {
            Log::error("MOVertexBuffer::LoadFromText() String to Vector3f (OBB max) conversation error\n");
            return fail(buffer);
        }
    }
    const tinyxml2::XMLElement* verts = element->FirstChildElement("verts");
    if (!verts) {
        Log::error("Can't load vertex buffer from file '%s'\n", record.getName());
        return fail(buffer);
    }
    unsigned vertexCount = 0, weightCount = 0;
    StringToUInt(verts->Attribute("vertsCount"), vertexCount);
    // This is the total for the whole mesh. Zero is accepted, but then the first weight element
    // met below counts as an overflow.
    StringToUInt(verts->Attribute("weightsCount"), weightCount);
    if (vertexCount == 0) {
        Log::error("Vertex count can't be null\n");
        return fail(buffer);
    }
    if (!plausibleCount(record, vertexCount) || !plausibleCount(record, weightCount)) {
        Log::error("MOVertexBuffer::LoadFromText() Counts %u/%u exceed '%s'\n", vertexCount, weightCount,
                   record.getName());
        return fail(buffer);
    }
    // The vertices get their full size now and are filled by index. The weights are just reserved
    // and grow by push_back, so that getWeightCount() tells where the next vertex's run begins.
    buffer.vertices.resize(vertexCount);
    buffer.weights.reserve(weightCount);
    int index = 0;
    for (const tinyxml2::XMLElement* vert = verts->FirstChildElement("vert"); vert;
         vert = vert->NextSiblingElement("vert"), ++index) {
        // Checked before the element is stored, since index would otherwise run past the end of
        // vertices.
        if (index >= static_cast<int>(vertexCount)) {
            Log::error("MOVertexBuffer::LoadFromText() Vertex buffer overflow (%d/%d)\n", index,
                       static_cast<int>(vertexCount));
            return fail(buffer);
        }
        MOVertex& vertex = buffer.vertices[static_cast<size_t>(index)];
        if (!StringToVector3f(vert->Attribute("coord"), vertex.position)) {
            Log::error("MOVertexBuffer::LoadFromText() String to Vector3f (Coordinates) conversation error\n");
            return fail(buffer);
        }
        if (!StringToVector3f(vert->Attribute("normal"), vertex.normal)) {
            Log::error("MOVertexBuffer::LoadFromText() String to Vector3f (Normal) conversation error\n");
            return fail(buffer);
        }
        Vector2f uv;
        if (!StringToVector2f(vert->Attribute("texCoord"), uv)) {
            Log::error("MOVertexBuffer::LoadFromText() String to Vector2f (TexCoord) conversation error\n");
            return fail(buffer);
        }
        vertex.u = uv.x;
        vertex.v = uv.y;
        // The number of weights the vertex claims to have, compared below with the number found.
        int stated = 0;
        StringToInt(vert->Attribute("weights"), stated);
        // If vertex 0 has two weights and vertex 1 has three, their runs start at 0 and 2, and
        // weightsCount has to be at least 5.
        vertex.firstWeight = buffer.getWeightCount();
        int loaded = 0;
        if (const tinyxml2::XMLElement* weights = vert->FirstChildElement("weights")) {
            for (const tinyxml2::XMLElement* w = weights->FirstChildElement("weight"); w;
                 w = w->NextSiblingElement("weight")) {
                // The limit applies to the weights of all vertices so far, not to those of this
                // vertex.
                if (buffer.getWeightCount() >= static_cast<int>(weightCount)) {
                    Log::error("MOVertexBuffer::LoadFromText() Weights buffer overflow (%d/%d) at vertex %d\n",
                               buffer.getWeightCount(), static_cast<int>(weightCount), index);
                    return fail(buffer);
                }
                MOWeight weight;
                StringToInt(w->Attribute("bone"), weight.joint);
                // A weight element without a value attribute counts in full.
                weight.value = 1.0f;
                if (const char* value = w->Attribute("value")) {
                    StringToFloat(value, weight.value);
                }
                // The offset is optional too; without it the weight keeps the offset a new
                // MOWeight has.
                if (const char* offset = w->Attribute("offset")) {
                    if (!StringToVector3f(offset, weight.offset)) {
                        Log::error("MOVertexBuffer::LoadFromText() String to Vector3f (Weight offset) conversation "
                                   "error\n");
                        return fail(buffer);
                    }
                }
                buffer.weights.push_back(weight);
                ++loaded;
            }
        }
        // Without a weights element loaded stays 0, so such a vertex passes only if it states 0 as
        // well.
        if (loaded != stated) {
            Log::error("MOVertexBuffer::LoadFromText() %d weights stated, but %d loaded\n", stated, loaded);
            return fail(buffer);
        }
        vertex.weightCount = loaded;
    }
    const tinyxml2::XMLElement* faces = element->FirstChildElement("faces");
    // Geometry without a faces element is valid and ends here with its vertices alone. If the
    // element is there, it must state at least one face.
    if (!faces) {
        return true;
    }
    unsigned faceCount = 0;
    StringToUInt(faces->Attribute("count"), faceCount);
    if (faceCount == 0) {
        Log::error("Faces count can not be null\n");
        return fail(buffer);
    }
    if (!plausibleCount(record, faceCount)) {
        Log::error("MOVertexBuffer::LoadFromText() Face count %u exceeds '%s'\n", faceCount, record.getName());
        return fail(buffer);
    }
    // The loop below is bounded by faceCount, so face elements beyond the stated number are
    // ignored, while surplus vert elements fail the load.
    buffer.faces.resize(faceCount);
    unsigned faceIndex = 0;
    for (const tinyxml2::XMLElement* face = faces->FirstChildElement("face"); face && faceIndex < faceCount;
         face = face->NextSiblingElement("face"), ++faceIndex) {
        Vector3i indices;
        if (!StringToVector3i(face->Attribute("verts"), indices)) {
            Log::error("MOVertexBuffer::LoadFromText() Can't create face\n");
            return fail(buffer);
        }
        MOFace& target = buffer.faces[faceIndex];
        target.index[0] = static_cast<uint16_t>(indices.x);
        target.index[1] = static_cast<uint16_t>(indices.y);
        target.index[2] = static_cast<uint16_t>(indices.z);
    }
    // The check comes last because the faces have to be in place, together with the vertices they
    // refer to.
    if (!buffer.checkIndices(record.getName())) {
        return fail(buffer);
    }
    return true;
}

}  // namespace tesk
