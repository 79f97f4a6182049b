/*
 * Counts collection pieces and holds the collections chosen for play. Pieces come in through
 * addPiece() or award(). Chosen ids wait in the pending slots until activatePending() moves them
 * to the active ones and spends their pieces. Collection id owns pieces 5 * id - 4 to 5 * id, and
 * id 0 marks an empty slot.
 */
#include "model/Collections.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vek {
namespace {

// Collection-piece ranges by level index: {last index, range for g >= 6, range for g <= 5}.
struct PieceRanges {
    // Rows must ascend by this index, because award() takes the first row that reaches the level.
    int lastIndex;
    int highFirst, highLast, lowFirst, lowLast;
};
constexpr PieceRanges kPieceRanges[] = {{6, 1, 5, 71, 75},    {11, 31, 35, 31, 35}, {18, 41, 45, 46, 50},
                                        {19, 26, 30, 66, 70}, {34, 6, 10, 36, 40},  {49, 51, 55, 61, 65},
                                        {64, 11, 15, 56, 60}, {79, 21, 25, 81, 85}, {89, 16, 20, 76, 80}};

}  // namespace

void Collections::reset() {
    std::memset(pieces_, 0, sizeof pieces_);
    std::memset(activeCollections_, 0, sizeof activeCollections_);
    std::memset(pendingCollections_, 0, sizeof pendingCollections_);
}

void Collections::addPiece(int piece) {
    if (piece >= 1 && piece < kPieceSlots && pieces_[piece] < 255) {
        ++pieces_[piece];
    }
}

void Collections::takePiece(int piece) {
    if (piece >= 1 && piece < kPieceSlots && pieces_[piece] > 0) {
        --pieces_[piece];
    }
}

// Id 2, for example, needs at least one each of pieces 6 to 10.
bool Collections::isComplete(int id) const {
    if (id < 1 || id > kCollections) {
        return false;
    }
    for (int piece = 5 * id - 4; piece <= 5 * id; ++piece) {
        if (pieces_[piece] == 0) {
            return false;
        }
    }
    return true;
}

bool Collections::isActive(int id) const {
    // Without this test an empty slot would make id 0 count as active.
    if (id == 0) {
        return false;
    }
    return std::find(std::begin(activeCollections_), std::end(activeCollections_), id) !=
           std::end(activeCollections_);
}

// Every active slot is overwritten, even by an empty pending one. Pieces are spent only here, so
// clearPending() has nothing to give back.
void Collections::activatePending() {
    for (int slot = 0; slot < kSlots; ++slot) {
        activeCollections_[slot] = pendingCollections_[slot];
        pendingCollections_[slot] = 0;
        const int id = activeCollections_[slot];
        if (id >= 1 && id <= kCollections) {
            for (int piece = 5 * id - 4; piece <= 5 * id; ++piece) {
                takePiece(piece);
            }
        }
    }
}

void Collections::consumeIdealFarm() {
    for (int32_t& id : activeCollections_) {
        if (id == kIdealFarm) {
            id = 0;
            // Clears one slot per call, even if the id is held twice.
            return;
        }
    }
}

void Collections::clearPending(int slot) {
    if (slot >= 0 && slot < kSlots) {
        pendingCollections_[slot] = 0;
    }
}

void Collections::setPending(int slot, int id) {
    if (slot >= 0 && slot < kSlots && id >= 0 && id <= kCollections) {
        pendingCollections_[slot] = id;
    }
}

// Level index 12 falls in the row ending at 18: a g of 7 draws from 41 to 45, a g of 3 from 46 to
// 50. With medal 2 the two draws are independent and may give the same piece.
void Collections::award(int levelIndex, int medal, const std::function<int(int, int)>& random,
                        const std::function<void(int)>& won) {
    const int pieces = medal == 2 ? 2 : medal == 1 ? 1 : 0;
    const PieceRanges* ranges = nullptr;
    for (const PieceRanges& row : kPieceRanges) {
        if (levelIndex <= row.lastIndex) {
            ranges = &row;
            break;
        }
    }
    // Levels past the table win no piece.
    if (!ranges) {
        return;
    }
    for (int n = 0; n < pieces; ++n) {
        const int g = random(1, 10);
        const int piece =
            g >= 6 ? random(ranges->highFirst, ranges->highLast) : random(ranges->lowFirst, ranges->lowLast);
        if (piece < 1 || piece >= kPieceSlots) {
            continue;
        }
        if (pieces_[piece] < 255) {
            ++pieces_[piece];
        }
        // Reported even when the count already stands at 255 and did not grow.
        won(piece);
    }
}

}  // namespace vek
