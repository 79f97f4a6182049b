// Drives a resource record over arbitrary bytes with reads, seeks, typed and string reads, sub
// records and the XML walk, as the engine's decoders do with content files.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <tinyxml2.h>

#include "core/Strings.h"
#include "resource/ResourceData.h"
#include "support/QuietProcess.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_resource_data");
    return 0;
}

namespace {

void walk(ResourceData& record, tinyxml2::XMLElement* element, int depth) {
    for (auto* child = element->FirstChildElement(); child && depth < 32;
         child = child->NextSiblingElement()) {
        record.pushXmlElement(child);
        walk(record, record.getXmlElement(), depth + 1);
        record.popXmlElement();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ResourceData record("store/fuzz.mob", bytes);
    // Large enough for a read of "the rest" (-1).
    std::string sink(size + 64, '\0');
    // The content itself steers the reads, as file fields steer a decoder.
    for (int step = 0; step < 64; ++step) {
        uint32_t value = 0;
        uint8_t op = 0;
        if (!record.readU8(op)) {
            break;
        }
        std::string text;
        char buffer[64];
        switch (op % 6) {
            case 0:
                record.readU32(value);
                record.seek(static_cast<int32_t>(value), value & 1);
                break;
            case 1:
                record.readString(text);
                break;
            case 2:
                record.readU32(value);
                record.Read(value & 0x80000000u ? nullptr : sink.data(), static_cast<int>(value % 66) - 2);
                break;
            case 3: {
                record.readU32(value);
                uint16_t length = 0;
                record.readU16(length);
                auto sub = record.subResource(static_cast<int32_t>(value), static_cast<int16_t>(length),
                                              ResourceKind::None);
                if (sub->isOpen() && sub->data()[sub->getSize()] != '\0') {
                    std::abort();
                }
                break;
            }
            case 4:
                record.readBytes(buffer, static_cast<int>(op % 64));
                break;
            default:
                record.tell();
                break;
        }
    }
    ResourceData xml("store/fuzz.xml", bytes);
    if (tinyxml2::XMLElement* root = xml.getXmlElement()) {
        walk(xml, root, 0);
        if (xml.getXmlElement() != root) {
            std::abort();
        }
    }
    return 0;
}
