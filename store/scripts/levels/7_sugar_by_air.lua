-- Level 7, sugar by air on the player's farm: the plane brings sugar for the first cakes.
function onInit()
    Profile:setMoneyCount(400)          -- enough for the tutorial's sugar and more
    Scene:addBuilding(101, 1, 11)       -- well
    Scene:addBuilding(106, 1, 10)       -- storage
    Scene:addBuilding(111, 1, 4)        -- the mixer
    Scene:addBuilding(116, 1, 5)        -- the dryer
    Scene:addBuilding(121, 1, 6)        -- the bakery
    Scene:addBuilding(126, 1, 3)        -- the confectionery
    Scene:addCreature(1)
    Scene:addCreature(1)
    Profile:unlockEntity(1)
    Profile:unlockEntity(308)           -- sugar, bought by plane
    Profile:setTransportLevel(1, 1)     -- the truck
    Profile:setTransportLevel(2, 1)     -- the plane
    Profile:addGoal(312, 1)             -- cake: its sugar comes by plane
    Scene:setGoldTime(5, 30)
    Scene:setSilverTime(9, 0)
    Scene:setBearChance(0)
    Scene:setMoleChance(0.2)
    Scene:setMoleCountBeginner(2)
end
