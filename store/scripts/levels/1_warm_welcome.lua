-- Level 1, a warm welcome at the grand farm: the first well, the storage and one hen.
function onInit()
    Profile:setMoneyCount(100)          -- the well's fee and a second hen
    Scene:addBuilding(101, 1, 11)       -- well, level 1
    Scene:addBuilding(106, 1, 10)       -- storage, level 1
    Scene:addCreature(1)                -- one hen
    Profile:unlockEntity(1)             -- hens can be bought
    Profile:setTransportLevel(1, 1)     -- the truck sells the eggs for the coins
    Profile:addGoal(301, 5)             -- five eggs collected
    Profile:addGoal(400, 150)           -- 150 coins
    Scene:setGoldTime(4, 0)
    Scene:setSilverTime(5, 0)
    Scene:setBearChance(0)
    Scene:setMoleChance(0)
end
