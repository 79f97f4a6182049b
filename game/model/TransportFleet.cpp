/*
 * Keeps each transport's load and trip state in an array indexed by type and looks its limits up
 * by level. addPiece() fills a load within those limits, start() stamps the trip, and the caller
 * ends it with takeLoad() and arrive(). start() does not ask isReady(), so the caller has to.
 */
#include "model/TransportFleet.h"

#include <algorithm>

namespace vek {
namespace {

// Entry 0 of these tables only fills the place of level 0: hasLevel() lets levels 1..4 through, so
// a higher stored level can't read past the end.
constexpr int kTruckCapacity[] = {0, 40, 100, 240, 500};
constexpr int kPlaneCapacity[] = {0, 30, 60, 120, 250};
constexpr int kLoadLines[] = {0, 2, 3, 5, 7};
constexpr float kTruckTrip[] = {0.0f, 25000.0f, 20000.0f, 20000.0f, 17000.0f};
constexpr float kPlaneTrip[] = {0.0f, 20000.0f, 17000.0f, 14000.0f, 12000.0f};

}  // namespace

// Clears slot 0 as well, which setLevelOfType() may have written.
void TransportFleet::reset() {
    for (Transport& transport : transports_) {
        transport = Transport();
    }
}

void TransportFleet::setLevel(int type, int level) {
    if (isValid(type)) {
        transports_[type].level = static_cast<uint8_t>(level);
    }
}

bool TransportFleet::isReady(int type) const {
    return isValid(type) && transports_[type].level != 0 && transports_[type].startTime == 0;
}

int TransportFleet::capacity(int type) const {
    if (!hasLevel(type)) {
        return 0;
    }
    return type == kTruck ? kTruckCapacity[transports_[type].level] : kPlaneCapacity[transports_[type].level];
}

int TransportFleet::slotCount(int type) const {
    return hasLevel(type) ? kLoadLines[transports_[type].level] : 0;
}

float TransportFleet::levelTripTime(int type) const {
    if (!hasLevel(type)) {
        return 0.0f;
    }
    return type == kTruck ? kTruckTrip[transports_[type].level] : kPlaneTrip[transports_[type].level];
}

// For other types load() gives slot 0, which addPiece() never fills, so the sum is 0.
int TransportFleet::loadSize(int type) const {
    int units = 0;
    for (const TransportLoadLine& line : load(type)) {
        units += line.units;
    }
    return units;
}

int TransportFleet::loadCount(int type, int uid) const {
    int pieces = 0;
    for (const TransportLoadLine& line : load(type)) {
        if (line.uid == uid) {
            pieces += line.count;
        }
    }
    return pieces;
}

// A level 1 truck holds 40 units: with 35 loaded, a piece of 5 fits and one of 6 is refused. A uid
// already on board joins its line, so the line limit concerns new uids only.
int TransportFleet::addPiece(int type, int uid, int size) {
    if (!isValid(type) || loadSize(type) + size > capacity(type)) {
        return 0;
    }
    std::vector<TransportLoadLine>& lines = transports_[type].load;
    for (TransportLoadLine& line : lines) {
        if (line.uid == uid) {
            line.units += size;
            return ++line.count;
        }
    }
    if (static_cast<int>(lines.size()) >= slotCount(type)) {
        return 0;
    }
    lines.push_back(TransportLoadLine{uid, 1, size});
    return 1;
}

// `size` must be what the piece was added with, or the line's units no longer match its pieces.
int TransportFleet::removePiece(int type, int uid, int size) {
    if (!isValid(type)) {
        return -1;
    }
    std::vector<TransportLoadLine>& lines = transports_[type].load;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->uid != uid) {
            continue;
        }
        it->units -= size;
        --it->count;
        // Copied first, because erase() destroys the line `it` points to.
        const int count = it->count;
        if (count <= 0) {
            lines.erase(it);
        }
        return count;
    }
    return -1;
}

// The position comes before the type here, unlike in the neighbouring methods.
bool TransportFleet::removeLineAt(int position, int type) {
    if (!isValid(type) || position < 0 || position >= static_cast<int>(transports_[type].load.size())) {
        return false;
    }
    transports_[type].load.erase(transports_[type].load.begin() + position);
    return true;
}

void TransportFleet::clearLoad(int type) {
    if (isValid(type)) {
        transports_[type].load.clear();
    }
}

void TransportFleet::removeLines(int type, int uid) {
    if (isValid(type)) {
        std::erase_if(transports_[type].load,
                      [uid](const TransportLoadLine& line) { return line.uid == uid; });
    }
}

void TransportFleet::start(int type, uint32_t now) {
    transports_[type].startTime = std::max<uint32_t>(now, 1);
    ++transports_[type].trips;
}

// Leaves the start time set; arrive() clears it.
std::vector<TransportLoadLine> TransportFleet::takeLoad(int type) {
    Transport& transport = transports_[type];
    std::vector<TransportLoadLine> load = std::move(transport.load);
    transport.load.clear();
    return load;
}

}  // namespace vek
