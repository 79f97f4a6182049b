-- Level 4, market day in town: pigs to buy, the hens' brown egg, and the plane flies.
function onInit()
    Profile:setMoneyCount(500)
    Scene:addBuilding(101, 1, 11)
    Scene:addBuilding(106, 1, 10)
    Scene:addBuilding(111, 1, 4)
    Scene:addBuilding(130, 1, 2)        -- the butcher's building site
    Profile:unlockEntity(1)
    Profile:unlockEntity(4)             -- pigs can be bought
    Profile:setTransportLevel(1, 1)
    Profile:setTransportLevel(2, 1)     -- the plane
    -- The first hen on the field lays the first product 326, the brown egg (read by the
    -- animals' behaviour). The tutorial shows it after the player has bought the first pig,
    -- a second into play (the level clock stands while its lessons talk): the hens come just
    -- after the pig, so that the lesson's wait for the egg, with the farm locked, stays short.
    Scene:sendGlobalEvent("FIRST_PRODUCT", 326)
    Scene:addDropTrigger(3000, 1, 2)
    Profile:addGoal(309, 4)             -- pork
    Profile:addGoal(400, 800)
    Scene:setGoldTime(4, 30)
    Scene:setSilverTime(8, 0)
    Scene:setBearChance(0)              -- no bear raids while its lessons hold the field
    Scene:setMoleChance(0.3)
    Scene:setMoleCountBeginner(3)
    Scene:setMoleCountMature(2)
end
