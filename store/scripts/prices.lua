-- Prices of everything the farm buys and sells, by type code (1 to 327).
-- Codes that are never bought or sold cost 0.

prices = {}
for uid = 1, 327 do
    prices[uid] = 0
end

-- Animals: bought in the shop, sold by truck.
prices[1] = 20     -- chicken
prices[2] = 100    -- cow
prices[3] = 60     -- dog
prices[4] = 80     -- pig
prices[5] = 150    -- bear
prices[6] = 40     -- cat
prices[7] = 90     -- sheep

-- Buildings: the price of each level of a block (site + 1 to site + 4).
local function building(site, level1, level2, level3, level4)
    prices[site + 1] = level1
    prices[site + 2] = level2
    prices[site + 3] = level3
    prices[site + 4] = level4
end
building(100, 100, 200, 400, 800)     -- well
building(105, 150, 300, 600, 1200)    -- storage
building(110, 200, 400, 800, 1600)    -- mixer
building(115, 250, 500, 1000, 2000)   -- dryer
building(120, 300, 600, 1200, 2400)   -- bakery
building(125, 400, 800, 1600, 3200)   -- confectionery
building(130, 350, 700, 1400, 2800)   -- butchery
building(135, 300, 600, 1200, 2400)   -- separator
building(140, 400, 800, 1600, 3200)   -- butterblend
building(145, 350, 700, 1400, 2800)   -- spinner
building(150, 450, 900, 1800, 3600)   -- cheesecatory
building(155, 450, 900, 1800, 3600)   -- sausage
building(160, 500, 1000, 2000, 4000)  -- painter
building(165, 500, 1000, 2000, 4000)  -- weaver
building(170, 600, 1200, 2400, 4800)  -- studio
building(175, 550, 1100, 2200, 4400)  -- smoker
building(180, 600, 1200, 2400, 4800)  -- grill

-- Transports: the price of each level.
building(200, 100, 300, 700, 1500)    -- truck
building(205, 150, 400, 900, 1800)    -- plane

-- Products, sold by truck or bought by plane. Every product sells for more than what it is made of
-- (tests/tools/LevelTableTest.cpp holds each recipe to that).
prices[301] = 5      -- egg
prices[302] = 12     -- beaten eggs
prices[303] = 15     -- milk
prices[304] = 25     -- cream
prices[305] = 20     -- wool
prices[307] = 30     -- bread
prices[308] = 40     -- sugar
prices[309] = 25     -- pork
prices[310] = 45     -- minced meat
prices[311] = 25     -- yarn
prices[312] = 80     -- cake
prices[313] = 30     -- rennet
prices[314] = 20     -- egg powder
prices[315] = 50     -- butter
prices[316] = 70     -- sausage
prices[317] = 80     -- frankfurter
prices[318] = 25     -- coal
prices[319] = 65     -- cloth
prices[320] = 30     -- dye
prices[321] = 100    -- dyed cloth
prices[322] = 15     -- chalk
prices[323] = 120    -- clothes
prices[324] = 90     -- cheese
prices[325] = 110    -- grilled sausage
