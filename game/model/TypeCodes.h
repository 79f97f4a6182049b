#pragma once
// The type codes (uids) that number everything a player can own, build, produce or count.
// The numbers are stored in level scripts, prices and profiles: never renumber them.
#include <cstdint>

namespace vek {

constexpr int kUidCount = 518;  // codes 0..517
constexpr int kUidChicken = 1;
constexpr int kUidCow = 2;
constexpr int kUidDog = 3;
constexpr int kUidPig = 4;
constexpr int kUidBear = 5;
constexpr int kUidCat = 6;
constexpr int kUidSheep = 7;
constexpr int kUidWellSite = 100;
constexpr int kUidWell = 101;
constexpr int kUidStorage = 106;
constexpr int kUidTruckSite = 200;
constexpr int kUidPlaneSite = 205;
constexpr int kUidFirstProduct = 301;
constexpr int kUidLastProduct = 325;
constexpr int kUidNotAProduct = 306;
constexpr int kUidMoney = 400;
constexpr int kUidGrass = 401;  // booked on kUidWater; its count slot holds the shown supply
constexpr int kUidWater = 402;
constexpr int kUidShownMoney = 517;   // count slot that holds the money as the HUD shows it
constexpr int kPricedUidCount = 328;  // prices exist for 1..327

constexpr bool isValidUid(int uid) {
    return uid >= 0 && uid < kUidCount;
}
constexpr bool isAnimalUid(int uid) {
    return uid >= 1 && uid <= 99;
}
constexpr bool isBuildingUid(int uid) {
    return uid >= 100 && uid <= 199;
}
constexpr bool isBuildingSiteUid(int uid) {
    return isBuildingUid(uid) && uid % 5 == 0;
}
constexpr bool isTransportUid(int uid) {
    return uid >= 200 && uid <= 299;
}
constexpr bool isProductUid(int uid) {
    return uid >= 300 && uid <= 517;
}
// Products and bears take storage room while they are counted.
constexpr bool takesStorage(int uid) {
    return isProductUid(uid) || uid == kUidBear;
}

}  // namespace vek
