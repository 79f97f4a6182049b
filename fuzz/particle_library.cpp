// Feeds arbitrary bytes to the particle library reader through the kit: a library it refuses
// leaves no file; one it accepts can be walked, its emitters loaded, run and drawn.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/particles/ParticleKit.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::getInstance()->reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    particles::ParticleKit kit;
    kit.initialize(1.0f);
    const int file = kit.openFromMemory(reinterpret_cast<const char*>(data), size, "fuzz input");
    if (file == 0) {
        return 0;
    }
    particles::ParticleKit::Entry entry;
    for (bool more = kit.findFirst(file, entry); more; more = kit.findNext(file, entry)) {
        if (!entry.isEmitter) {
            continue;
        }
        const int handle = kit.loadEmitter(file, entry.name);
        if (handle == 0 || kit.name(handle) != entry.name) {
            std::abort();
        }
        kit.restart(handle);
        for (int step = 0; step < 4; ++step) {
            kit.update(handle, 40.0);
        }
        particles::ParticleKit::Portion portion = kit.prepareDraw(handle);
        particles::ParticleKit::Quad quad;
        int quads = 0;
        while (kit.nextQuad(handle, quad)) {
            ++quads;
        }
        if (quads != portion.count) {
            std::abort();
        }
    }
    return 0;
}
