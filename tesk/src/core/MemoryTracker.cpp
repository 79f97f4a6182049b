/*
 * Wraps the C allocator and keeps a list of live blocks with the file and line each came from.
 * Allocation puts a record at the front, reallocation rewrites it in place and freeing takes it
 * out, so what remains at the leak report was not freed through here. One mutex guards the list,
 * and logging happens only after it is released.
 */
#include "core/MemoryTracker.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <string>

#include "core/Log.h"
#include "core/ProcessEnd.h"

namespace tesk {
namespace {

struct Record {
    void* block;
    size_t size;
    // A copy, so the record does not depend on the caller's string staying alive.
    std::string file;
    int line;
};

// Locked although the tracked functions are meant for the main thread: a stray call from
// another thread must not corrupt the list.
struct Tracker {
    std::mutex mutex;
    std::list<Record> records;  // newest first

    // Linear search by start address; an address inside a block is not found. The caller must hold
    // the mutex, also while it uses the iterator.
    std::list<Record>::iterator find(void* block) {
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (it->block == block) {
                return it;
            }
        }
        return records.end();
    }
};

// Never deleted, so code running in static destructors can still allocate and free through it.
Tracker& tracker() {
    static Tracker* instance = new Tracker();
    return *instance;
}

void record(void* block, size_t size, const char* file, int line) {
    Tracker& t = tracker();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.records.push_front(Record{block, size, file ? file : "", line});
}

size_t wideLength(const WChar* text) {
    size_t n = 0;
    while (text[n]) {
        ++n;
    }
    return n;
}

}  // namespace

void* tesk_malloc(size_t size, const char* file, int line) {
    void* block = std::malloc(size);
    if (block) {
        record(block, size, file, line);
    }
    return block;
}

void* tesk_realloc(void* block, size_t size, const char* file, int line) {
    if (!block) {
        return tesk_malloc(size, file, line);
    }
    Tracker& t = tracker();
    // The lock spans the reallocation: once the old address is released, another thread could be
    // given it and record it while the stale record here still carries the same address.
    std::unique_lock<std::mutex> lock(t.mutex);
    auto it = t.find(block);
    const bool known = it != t.records.end();
    void* moved = std::realloc(block, size);
    if (!moved) {
        return nullptr;  // the old block stays valid and recorded
    }
    if (known) {
        it->block = moved;
        it->size = size;
        it->file = file ? file : "";
        it->line = line;
        return moved;
    }
    t.records.push_front(Record{moved, size, file ? file : "", line});
    // std::mutex is not recursive, so the lock must go before logging, in case logging allocates
    // through these functions.
    lock.unlock();
    Log::error("tesk_realloc:: Block %p not allocated by TESK_MALLOC() '%s'(%d)\n", block, file, line);
    return moved;
}

void tesk_free(void* block, const char* file, int line) {
    if (!block) {
        return;
    }
    bool known = false;
    {
        Tracker& t = tracker();
        std::lock_guard<std::mutex> lock(t.mutex);
        // The record goes before the block is freed. In the other order another thread could
        // receive the same address and record it, and find would then hit that newer record first.
        auto it = t.find(block);
        if (it != t.records.end()) {
            t.records.erase(it);
            known = true;
        }
    }
    if (!known) {
        Log::error("tesk_free:: Block %p not allocated by TESK_MALLOC() '%s'(%d)\n", block, file, line);
    }
    std::free(block);
}

char* tesk_strdup(const char* text, const char* file, int line) {
    if (!text) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(tesk_malloc(size, file, line));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

WChar* tesk_wcsdup(const WChar* text, const char* file, int line) {
    if (!text) {
        return nullptr;
    }
    // Bytes, terminator included: with two-byte characters, a text of three takes (3 + 1) * 2 = 8.
    const size_t size = (wideLength(text) + 1) * sizeof(WChar);
    WChar* copy = static_cast<WChar*>(tesk_malloc(size, file, line));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

char* dupString(const char* text) {
    if (!text) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

WChar* dupWString(const WChar* text) {
    if (!text) {
        return nullptr;
    }
    const size_t size = (wideLength(text) + 1) * sizeof(WChar);
    WChar* copy = static_cast<WChar*>(std::malloc(size));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

void tesk_report_leaks() {
    std::list<Record> leaks;
    {
        Tracker& t = tracker();
        std::lock_guard<std::mutex> lock(t.mutex);
        // Copied so that the lock is not held while logging.
        leaks = t.records;
    }
    for (const Record& r : leaks) {
        Log::warning("Unfreed memory: %d bytes at address %x from '%s'(%d)\n", r.size, r.block, r.file,
                     r.line);
    }
    ProcessEnd::now(0);
}

size_t tesk_tracked_blocks() {
    Tracker& t = tracker();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.records.size();
}

}  // namespace tesk
