#pragma once
// The player's collections: pieces 1..85 (five to a collection, 1..17), the collections chosen
// for the next level (pending) and those working in this one (active), three slots each, and
// the draw of pieces a finished level awards.
#include <cstdint>
#include <functional>

namespace vek {

class Collections {
public:
    static constexpr int kCollections = 17;
    static constexpr int kPieceSlots = 86;  // pieces 1..85; 0 belongs to no collection
    static constexpr int kSlots = 3;
    // Collections whose bonus the game applies.
    static constexpr int kFasterTrips = 3;
    static constexpr int kTrade = 4;
    static constexpr int kFasterTruck = 7;
    static constexpr int kIdealFarm = 11;

    // Forgets every piece and choice.
    void reset();

    int pieceCount(int piece) const { return piece >= 0 && piece < kPieceSlots ? pieces_[piece] : 0; }
    void takePiece(int piece);
    // One more of a piece (pieces 1..85), up to 255.
    void addPiece(int piece);
    bool isComplete(int id) const;
    bool isActive(int id) const;
    // The pending choices become the active ones, each taking its five pieces.
    void activatePending();
    void consumeIdealFarm();
    void clearPending(int slot);
    void setPending(int slot, int id);
    int pending(int slot) const { return slot >= 0 && slot < kSlots ? pendingCollections_[slot] : 0; }
    int active(int slot) const { return slot >= 0 && slot < kSlots ? activeCollections_[slot] : 0; }

    // Draws the pieces a medal (1 silver, 2 gold) wins at level index `levelIndex`, with
    // random(min, max) inclusive; won(piece) hears of each piece as it is taken.
    void award(int levelIndex, int medal, const std::function<int(int, int)>& random,
               const std::function<void(int)>& won);

private:
    friend class ProfilePayload;

    uint8_t pieces_[kPieceSlots] = {};
    int32_t activeCollections_[kSlots] = {};
    int32_t pendingCollections_[kSlots] = {};
};

}  // namespace vek
