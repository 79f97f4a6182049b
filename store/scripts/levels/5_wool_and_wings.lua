-- Level 5, wool and wings at the grand farm: sheep, a spinner and a bear now and then.
function onInit()
    Profile:setMoneyCount(600)
    Scene:addBuilding(101, 1, 11)
    Scene:addBuilding(106, 1, 10)
    Scene:addBuilding(111, 1, 4)
    Scene:addBuilding(146, 1, 3)        -- the spinner, level 1
    Scene:addCreature(7)                -- a sheep
    Scene:addCreature(1)
    Profile:unlockEntity(1)
    Profile:unlockEntity(7)
    Profile:unlockEntity(3)             -- a dog against bears
    Profile:unlockEntity(5)             -- bears raid the farm now and then
    Profile:setTransportLevel(1, 1)
    Profile:setTransportLevel(2, 1)
    Profile:addGoal(305, 6)             -- wool
    Profile:addGoal(311, 2)             -- yarn
    Scene:setGoldTime(5, 15)
    Scene:setSilverTime(9, 0)
    Scene:setBearChance(0.2)
    Scene:addDropTrigger(60000, 5, 1)   -- a bear after a minute
    Scene:setMoleChance(0.3)
    Scene:setMoleCountBeginner(2)
    Scene:setMoleCountMature(2)
    Scene:setMoleCountVeteran(1)
end
