#pragma once
// What the estimate needs to know of the game: recipes and their cycle times, how often an
// animal lays, prices, storage sizes and capacities, trips and the well. The game answers
// (the tests read its real buildings, animal behaviour script, prices and transports); the
// estimate only does the arithmetic.
namespace quorlund::levels {

class LevelFacts {
public:
    struct Recipe {
        int input1 = 0;  // type codes; 0 for none
        int input2 = 0;
        int output = 0;
        int durationMs = 0;  // one cycle of the built building at that level
    };

    virtual ~LevelFacts() = default;
    // The recipe of the block's building (base: its site code) at level 1..4.
    virtual Recipe recipe(int base, int level) const = 0;
    // What an animal type lays (0 for none) and the time from one product to the next when it
    // finds grass at once.
    virtual int animalProduct(int type) const = 0;
    virtual int animalCycleMs(int type) const = 0;
    virtual int price(int uid) const = 0;
    virtual int storageSize(int uid) const = 0;
    virtual int storageCapacity(int level) const = 0;
    // transport 1 truck, 2 plane; level 1..4.
    virtual int tripMs(int transport, int level) const = 0;
    virtual int transportCapacity(int transport, int level) const = 0;
    // Water units of one refill of the well at level 1..3 and its fee.
    virtual int wellWater(int level) const = 0;
    virtual int wellFee(int level) const = 0;
};

}  // namespace quorlund::levels
