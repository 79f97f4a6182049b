-- Level 2, fresh eggs on the player's farm: a mixer to build on slot 4 and the truck.
function onInit()
    Profile:setMoneyCount(250)
    Scene:addBuilding(101, 1, 11)       -- well
    Scene:addBuilding(106, 1, 10)       -- storage
    Scene:addBuilding(110, 1, 4)        -- the mixer's building site
    Scene:addCreature(1)
    Scene:addCreature(1)
    Profile:unlockEntity(1)
    Profile:setTransportLevel(1, 1)     -- the truck
    Profile:addGoal(301, 8)
    Profile:addGoal(302, 3)             -- beaten eggs
    Scene:setGoldTime(5, 30)
    Scene:setSilverTime(8, 0)
    Scene:setBearChance(0)
    Scene:setMoleChance(0.3)
    Scene:setMoleCountBeginner(1)
end
