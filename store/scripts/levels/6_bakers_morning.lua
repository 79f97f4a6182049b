-- Level 6, a baker's morning in the village: eggs beaten, dried to egg powder, baked to bread.
function onInit()
    Profile:setMoneyCount(500)
    Scene:addBuilding(101, 1, 11)       -- well
    Scene:addBuilding(106, 1, 10)       -- storage
    Scene:addBuilding(111, 1, 4)        -- the mixer
    Scene:addBuilding(116, 1, 5)        -- the dryer
    Scene:addBuilding(120, 1, 6)        -- the bakery's building site
    Scene:addCreature(1)
    Scene:addCreature(1)
    Scene:addCreature(1)
    Profile:unlockEntity(1)
    Profile:unlockEntity(121)
    Profile:unlockEntity(5)             -- bears raid the farm now and then
    Profile:setTransportLevel(1, 1)
    Profile:addGoal(314, 4)             -- egg powder
    Profile:addGoal(307, 2)             -- bread
    Scene:setGoldTime(5, 0)
    Scene:setSilverTime(8, 30)
    Scene:setBearChance(0.1)
    Scene:setMoleChance(0.3)
    Scene:setMoleCountBeginner(2)
    Scene:setMoleCountMature(1)
end
