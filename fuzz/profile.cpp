// Profile files from disk: the container (lengths, checksum, cipher, header) and the payload
// behind it. The first byte picks the layer: even bytes feed a whole container file, odd ones
// a bare payload, since a mutated container rarely gets past its checksum.
#include <cstddef>
#include <cstdint>

#include "core/Log.h"
#include "model/ProfileArchive.h"
#include "model/ProfileContainer.h"
#include "model/ProfileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        tesk::Log::getInstance()->close();
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    vek::ProfileArchive archive;
    if (data[0] % 2 == 0) {
        if (!vek::readProfileBytes(archive, data + 1, size - 1, "fuzz.sav")) {
            return 0;
        }
    } else {
        archive.buffer.assign(data + 1, size - 1);
    }
    vek::ProfileManager profile;
    if (profile.readPayload(archive)) {
        // What was taken must be writable again.
        vek::ProfileArchive out;
        profile.writePayload(out);
        profile.getAllLevels();
    }
    return 0;
}
