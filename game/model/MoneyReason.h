#pragma once
// Why money changes: passed with every ProfileManager::addMoney to the scene's approval,
// which the tutorial uses to allow or forbid actions. Level scripts rely on the numbers.
namespace vek {

enum MoneyReason : int {
    kMoneyAnimalPurchase = 0,
    kMoneyBuildingPurchase = 1,
    kMoneyTransportUpgrade = 2,
    kMoneyProductionFee = 3,
    kMoneyPlaneLoadPaid = 4,
    kMoneyTruckLoadSold = 5,
    kMoneyBonus = 6,
};

}  // namespace vek
