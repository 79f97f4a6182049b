#pragma once
// The one record through which content is read: a name (a path below "store/"), a kind from the
// name's extension, and a source (nothing, an open file, a package entry or memory). A failed
// lookup still yields a record with a name and no source; every read from it fails.
// The record owns its descriptor, its buffer and its XML document; the XML element pointers
// belong to the document. Used by one thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace tesk {

// Detected from the name's extension (case-sensitive). Callers compare against these numbers.
enum class ResourceKind : int {
    None = 0,
    Mob = 1,
    Mox = 2,
    Cloud = 3,
    Mobsa = 10,
    Moxsa = 11,
    Vobva = 12,
    Mobva = 13,
    Moxva = 14,
    Png = 20,
    Jpg = 21,
    Tga = 22,
    Dds = 23,
    Vsh = 30,
    Fsh = 31,
    Gsh = 32,
    Tsh = 33,
    Wav = 40,
    Mp3 = 41,
    Ogg = 42,
    Flac = 43,
    Ttf = 50,
    Otf = 51,
};

enum class ResourceSource : int { None = 0, File = 1, Package = 2, Memory = 3 };

class ResourceData {
public:
    // A minizip archive handle whose current entry the package record reads.
    using PackageHandle = void*;

    // Name only: no source.
    explicit ResourceData(std::string name);
    // File source; takes ownership of the descriptor (opened for reading).
    ResourceData(std::string name, int fileDescriptor);
    // Package entry: reads the archive's current entry whole; a failed read leaves no source.
    ResourceData(std::string name, PackageHandle package);
    // Memory source holding these bytes; the kind comes from the name when None is given.
    ResourceData(std::string name, std::string content, ResourceKind kind = ResourceKind::None);
    ~ResourceData();
    ResourceData(const ResourceData&) = delete;
    ResourceData& operator=(const ResourceData&) = delete;

    // The kind an extension-bearing name gets; None for an unknown extension.
    static ResourceKind kindOfName(const std::string& name);

    const std::string& getName() const { return name_; }
    ResourceKind getKind() const { return kind_; }
    ResourceSource getSource() const { return source_; }
    int getSize() const { return size_; }
    bool isOpen() const;
    bool isAnimation() const;

    // Copies count bytes (-1: the rest) and advances; -1 on failure, nothing copied.
    int Read(void* destination, int count);
    // origin 0 from the start, 1 from the current position; the new position, or -1 when the
    // target lies outside the content.
    int seek(int offset, int origin);
    int tell() const;

    // Little-endian numbers; on a short read the output is 0 and the result false.
    bool readU8(uint8_t& out);
    bool readU16(uint16_t& out);
    bool readU32(uint32_t& out);
    bool readBytes(void* out, int count);
    // A 32-bit length, then that many bytes; a length of 0 or less leaves out as it was.
    bool readString(std::string& out);

    // The whole content followed by a NUL, or null without a source. A file record becomes a
    // memory record here (its position kept, the file closed).
    const char* data();

    // A memory record of bytes [offset, offset + length) (length -1: to the end) named like this
    // one; a name-only record when the range lies outside the content.
    std::unique_ptr<ResourceData> subResource(int offset, int length, ResourceKind kind);

    // The current XML element (the root after the first parse), or null when the text does not
    // parse (logged once).
    tinyxml2::XMLElement* getXmlElement();
    void pushXmlElement(tinyxml2::XMLElement* element);
    // Returns to the parent element; the root stays.
    void popXmlElement();

private:
    bool haveBytes(int count) const;
    void closeFile();
    // Bytes of the file from the current position, through the window; fewer at its end, -1 on an
    // error before any came.
    int readFile(char* destination, int count);

    ResourceKind kind_ = ResourceKind::None;
    ResourceSource source_ = ResourceSource::None;
    int fd_ = -1;
    int size_ = 0;
    std::string name_;
    std::string buffer_;
    bool buffered_ = false;
    int position_ = 0;
    std::string window_;
    int windowStart_ = 0;
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    bool xmlFailed_ = false;
    std::vector<tinyxml2::XMLElement*> elements_;
};

}  // namespace tesk
