-- Level 3, milk for the village: the mixer stands, its upgrade may be bought; cows give milk.
function onInit()
    Profile:setMoneyCount(400)
    Scene:addBuilding(101, 1, 11)
    Scene:addBuilding(106, 1, 10)
    Scene:addBuilding(111, 1, 4)        -- the mixer, level 1
    Profile:unlockEntity(112)           -- its second level
    Scene:addCreature(2)                -- a cow
    Profile:unlockEntity(1)
    Profile:unlockEntity(2)
    Profile:setTransportLevel(1, 1)
    -- Milk alone: the tutorial's lesson spends the 400 on the mixer's upgrade, and no money
    -- goal above the 400 the player holds could be earned back in the medal's time.
    Profile:addGoal(303, 6)             -- milk
    Scene:setGoldTime(4, 45)
    Scene:setSilverTime(7, 0)
    Scene:setBearChance(0)
    Scene:setMoleChance(0.3)
    Scene:setMoleCountBeginner(3)
    Scene:setMoleCountMature(1)
end
