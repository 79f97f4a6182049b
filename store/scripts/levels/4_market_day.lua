-- Level 4, market day in town: the first pig brings a special first product; the plane flies.
function onInit()
    Profile:setMoneyCount(500)
    Scene:addBuilding(101, 1, 11)
    Scene:addBuilding(106, 1, 10)
    Scene:addBuilding(111, 1, 4)
    Scene:addBuilding(130, 1, 2)        -- the butcher's building site
    Scene:addCreature(1)
    Scene:addCreature(1)
    Profile:unlockEntity(1)
    Profile:unlockEntity(4)             -- pigs can be bought
    Profile:setTransportLevel(1, 1)
    Profile:setTransportLevel(2, 1)     -- the plane
    -- The first pig bought lays the first product 326 (read by the animals' behaviour).
    Scene:sendGlobalEvent("FIRST_PRODUCT", 326)
    Profile:addGoal(309, 4)             -- pork
    Profile:addGoal(400, 800)
    Scene:setGoldTime(4, 30)
    Scene:setSilverTime(8, 0)
    Scene:setBearChance(0.1)
    Scene:setMoleChance(0.3)
    Scene:setMoleCountBeginner(3)
    Scene:setMoleCountMature(2)
end
