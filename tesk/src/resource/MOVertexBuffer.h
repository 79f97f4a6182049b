#pragma once
// Reads one geometry record into a geometry buffer in the layout the record's kind implies:
// binary (models and ".mobva"), half precision (".vobva") or the XML geometry of the record's
// current element (".mox", ".moxva"). Stateless.
namespace tesk {

class MOGeometryBuffer;
class ResourceData;

class MOVertexBuffer {
public:
    // False (logged) on an unknown kind or a bad record; the buffer is then empty.
    static bool LoadFromResource(ResourceData& record, MOGeometryBuffer& buffer);
    // The XML geometry of the record's current element.
    static bool LoadFromText(ResourceData& record, MOGeometryBuffer& buffer);
};

}  // namespace tesk
