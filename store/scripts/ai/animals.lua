-- Behaviour of the animals on the farm field. Every animal runs its own copy of this script,
-- so the globals below belong to one animal only.
--
-- The game calls:
--   init(self)                      once, when the animal arrives (it must load its model)
--   process(self)                   when the animal is idle, at most every 300 ms
--   tick(self, elapsedMs, timeRuns) every sixth frame; timeRuns is false while the tutorial
--                                   holds the farm still
--   click(self, dtMs)               when the player clicks the animal
--
-- Actions (self:setAction): 0 idle (ask process), 1 walk to the target, 3 hold, 4 wait for
-- the animation, 5 walk to the food found and eat, 8 die, 10 lay when the animation ends and
-- walk on, 15 lay when the animation ends and rest.
--
-- Never keep another animal or an item from one call to the next without checking it is still
-- there (alive() below): the scene removes them, and using a removed one is an error that
-- takes this animal off the field.

---------------------------------------------------------------------------------------------
-- Tunables
---------------------------------------------------------------------------------------------

CHICKEN, COW, DOG, PIG, BEAR, CAT, SHEEP = 1, 2, 3, 4, 5, 6, 7

RESOURCE = { [CHICKEN] = "chicken", [COW] = "cow", [DOG] = "dog", [PIG] = "pig",
             [BEAR] = "bear", [CAT] = "cat", [SHEEP] = "sheep" }

-- The first call plays when the animal lands ("s1"), the second on clicks ("s2").
VOICES = {
    [CHICKEN] = { "store/sounds/sfx_chicken.wav", "store/sounds/sfx_chicken_2.wav" },
    [COW]     = { "store/sounds/sfx_cow_1.wav",   "store/sounds/sfx_cow_2.wav" },
    [DOG]     = { "store/sounds/sfx_dog_1.wav",   "store/sounds/sfx_dog_2.wav" },
    [PIG]     = { "store/sounds/sfx_pig_1.wav",   "store/sounds/sfx_pig_2.wav" },
    [BEAR]    = { "store/sounds/sfx_bear_1.wav",  "store/sounds/sfx_bear_2.wav" },
    [CAT]     = { "store/sounds/sfx_cat_2.wav",   "store/sounds/sfx_cat_1.wav" },
    [SHEEP]   = { "store/sounds/sfx_sheep_1.wav", "store/sounds/sfx_sheep_2.wav" },
}

COMMON_ANIMATIONS = { "appearance", "idle", "walk", "run", "eat", "sleep", "stand_up", "drop", "fall", "fear" }
EXTRA_ANIMATIONS = {
    [CHICKEN] = { "idle_2", "idle_3" },
    [COW]     = { "turn" },
    [DOG]     = { "attack", "happy", "scratch", "yip" },
    [PIG]     = { "dig", "wonder" },
    [BEAR]    = { "attack_animals", "attack_products", "click_swell", "click_shake", "jump", "slump",
                  "totter", "chain", "fear_1", "fear_2", "fear_3" },
    [CAT]     = { "attack", "attack_2", "stretch", "stretch_2", "washes" },
    [SHEEP]   = { "wonder" },
}
-- What an idle animal does now and then, besides standing.
IDLE_MOODS = {
    [CHICKEN] = { "idle", "idle_2", "idle_3" },
    [COW]     = { "idle", "turn" },
    [DOG]     = { "idle", "happy", "scratch" },
    [PIG]     = { "idle", "dig", "wonder" },
    [BEAR]    = { "idle", "fear_3" },
    [CAT]     = { "idle", "stretch", "stretch_2", "washes" },
    [SHEEP]   = { "idle", "wonder" },
}

-- Walking speed in hundreds of units per second; running is for chases.
SPEED = { [CHICKEN] = 0.6, [COW] = 0.45, [DOG] = 0.9, [PIG] = 0.5, [BEAR] = 0.45, [CAT] = 0.7, [SHEEP] = 0.45 }
RUN_SPEED = { [DOG] = 2.0, [CAT] = 1.5, [BEAR] = 1.3 }

-- Farm animals: what they lay, how soon they get hungry, how many meals make a product.
PRODUCT = { [CHICKEN] = 301, [COW] = 303, [PIG] = 309, [SHEEP] = 305 }
FIRST_PRODUCT = { [326] = CHICKEN, [327] = SHEEP, [328] = COW }
HUNGRY_AFTER_MS = { [CHICKEN] = 12000, [COW] = 16000, [PIG] = 14000, [SHEEP] = 16000 }
MEALS_PER_PRODUCT = { [CHICKEN] = 1, [COW] = 1, [PIG] = 1, [SHEEP] = 1 }
REST_AFTER_LAYING = { [COW] = true, [PIG] = true }
EAT_MS = 2500          -- one meal at the grass
TRIP_MS = 20000        -- a walk to grass that takes longer is given up
STARVE_MS = 40000      -- hungry this long without a meal: the animal dies
CALL_EVERY_MS = 5000   -- a hungry animal without grass calls out
REST_MS = 6000         -- a nap after laying
NAP_CHANCE = 6         -- percent of idle decisions that end in a nap (when fed)
NAP_MS = 5000
WANDER_CHANCE = 55     -- percent of idle decisions that walk somewhere

ARRIVED = 100          -- the game's "near": within this in x and y
DOG_BARK_DISTANCE = 230
CAT_REACH = 110
BEAR_PREY = { CHICKEN, PIG, SHEEP, COW }
BEAR_STRIKE_DISTANCE = 160
BEAR_BOX_QUIET_MS = 1200  -- no box news this long: the box has fallen apart

---------------------------------------------------------------------------------------------
-- Small helpers
---------------------------------------------------------------------------------------------

local function farmAnimal() return PRODUCT[kind] ~= nil end

local function distance2D(a, b)
    local dx, dy = a:getX() - b:getX(), a:getY() - b:getY()
    return math.sqrt(dx * dx + dy * dy)
end

local function chance(self, percent) return self:rand() % 100 < percent end

local function pick(self, list) return list[self:rand() % #list + 1] end

-- Whether a creature kept from an earlier call is still on the field.
local function alive(creature)
    return creature ~= nil and pcall(creature.getType, creature)
end

local function walkTo(self, point, animation, speed)
    self:setSpeed(speed or SPEED[kind])
    self:playAnim(animation or "walk", true, 0)
    self:goTo(point)
end

-- A point somewhere on the field (the scene knows its edges); ahead of us without a scene.
local function somewhere(self)
    if Scene then return Scene:getRandomPoint() end
    return self:randomViewPoint()
end

local function idleMood(self)
    self:playAnim(pick(self, IDLE_MOODS[kind]), true, 1)
    self:setAction(4)
end

local function wander(self)
    if chance(self, WANDER_CHANCE) then
        walkTo(self, somewhere(self))
        if self:getAction() == 1 then return end
    end
    idleMood(self)
end

-- A rest lies down once, on the belly, and only an animal that lies gets up: a rest that began
-- standing would drop it to the ground in one frame.
local function lieDown(self)
    if not lying then
        self:playAnim("sleep", true, 1)
        lying = true
    end
    self:setAction(3)
end

local function getUp(self)
    self:setSleep(false)
    if lying then
        self:playAnim("stand_up", true, 1)
        lying = false
    end
    self:setAction(4)
end

local function startNap(self, ms)
    restMs = ms
    self:setSleep(true)
    lieDown(self)
end

---------------------------------------------------------------------------------------------
-- Farm animals: hunger, grass, laying
---------------------------------------------------------------------------------------------

local function lay(self)
    self:playAnim("drop", true, 1)
    if REST_AFTER_LAYING[kind] then
        restMs = REST_MS
        self:setAction(15)
    else
        self:setAction(10)
    end
end

-- A first product the level asked for ("FIRST_PRODUCT"), laid by the first animal of its kind.
local function takeFirstProduct(self)
    if not Scene then return false end
    local found, code = Scene:getGlobalEvent("FIRST_PRODUCT")
    if not found or FIRST_PRODUCT[code] ~= kind then return false end
    Scene:deleteGlobalEvent("FIRST_PRODUCT")
    self:setItemType(code)
    lay(self)
    return true
end

local function goEat(self)
    if not self:findFood() then return false end
    -- Back at the same grass after a stop: the meal goes on.
    local food = self:getFoodPosition()
    if foodAt == nil or distance2D(food, foodAt) > 1 then eatMs = 0 end
    foodAt, tripMs = food, 0
    self:setSpeed(SPEED[kind])
    self:playAnim("walk", true, 0)
    self:setAction(5)
    return true
end

-- Hungry, beside the grass it went for, and the grass still there.
local function atGrass(self)
    if foodAt == nil or hunger < HUNGRY_AFTER_MS[kind] then return false end
    local at = self:getPosition()
    return distance2D(at, foodAt) <= ARRIVED and self:findFood() and distance2D(at, self:getFoodPosition()) <= ARRIVED
end

local function farmProcess(self)
    if restMs > 0 then
        lieDown(self)
        return
    end
    if takeFirstProduct(self) then return end
    if hunger >= HUNGRY_AFTER_MS[kind] then
        if goEat(self) then return end
        if callMs <= 0 then
            self:playSound3D("s1")
            callMs = CALL_EVERY_MS
        end
    elseif chance(self, NAP_CHANCE) then
        startNap(self, NAP_MS)
        return
    end
    wander(self)
end

local function farmTick(self, elapsed)
    callMs = callMs - elapsed
    if restMs > 0 then
        restMs = restMs - elapsed
        if restMs <= 0 and self:getAction() == 3 then
            getUp(self)
        end
    end
    if self:getAction() == 5 or atGrass(self) then
        -- On the way to the grass, or at it: the game plays "eat" once we arrive. A crowd that
        -- stops a hungry animal at its grass does not take the meal away.
        if distance2D(self:getPosition(), foodAt) <= ARRIVED then
            eatMs = eatMs + elapsed
            if eatMs >= EAT_MS then
                self:ateFood()
                hunger, starveMs, foodAt = 0, 0, nil
                meals = meals + 1
                self:setAction(0)
                if meals >= MEALS_PER_PRODUCT[kind] then
                    meals = 0
                    lay(self)
                end
            end
        else
            tripMs = tripMs + elapsed
            if tripMs > TRIP_MS then self:setAction(0) end
        end
        return
    end
    hunger = hunger + elapsed
    if hunger >= HUNGRY_AFTER_MS[kind] then
        starveMs = starveMs + elapsed
        if starveMs >= STARVE_MS then
            self:playAnim("fear", true, 1)
            self:setAction(8)
        end
    end
end

---------------------------------------------------------------------------------------------
-- The dog chases bears off; the cat gathers products before the moles get them
---------------------------------------------------------------------------------------------

-- The dog goes for the nearest bear that has not been sent off yet (a bear that has heard it
-- clears its bonus flag): barking on at one that is already leaving, or that waits in its box
-- to leave, would let the others take their prey.
local function dogProcess(self)
    local found, bear, distance = self:findBonuseCreature(BEAR)
    if not found then
        dogMood = "free"
        self:setSpeed(SPEED[kind])
        wander(self)
        return
    end
    if distance <= DOG_BARK_DISTANCE then
        dogMood = "barking"
        bear:sendEvent("dog")
        self:playSound3D("s1")
        self:playAnim("attack", true, 1)
        self:setAction(4)
    else
        dogMood = "chasing"
        self:setSpeed(RUN_SPEED[kind])
        self:playAnim("run", true, 0)
        self:goToCreature(bear)
    end
end

-- A dog out for a walk or at play drops it when a bear comes: the game asks an animal what to
-- do only once it is idle. A dog after a bear that stands still to turn round (the game stops an
-- animal whose way lies behind it until its idle animation is over) turns as it runs instead.
local function dogTick(self)
    if dogMood == "free" and self:findBonuseCreature(BEAR) then
        dogMood = "alerted"
        self:setAction(0)
    elseif dogMood == "chasing" and self:getAction() == 7 then
        self:playAnim("run", true, 0)
        self:setAction(1)
    end
end

local function catProcess(self)
    local found, at, item = self:findItem()
    if not found then
        self:setSpeed(SPEED[kind])
        wander(self)
        return
    end
    if distance2D(self:getPosition(), at) <= CAT_REACH then
        self:pickupItem(item)
        self:playAnim("washes", true, 1)
        self:setAction(4)
    else
        walkTo(self, at, "run", RUN_SPEED[kind])
    end
end

---------------------------------------------------------------------------------------------
-- The bear: claims a prey, stalks it and takes it unless boxed or chased off
---------------------------------------------------------------------------------------------

local function releasePrey()
    if alive(prey) then prey:handleBonus(true) end
    prey = nil
end

-- Off the farm: the bear runs for a corner and is gone once the run ends, wherever the field's
-- edge stopped it.
local function leave(self)
    releasePrey()
    self:handleBonus(false)
    mood = "leaving"
    exitAt = self:getMapPoint(self:rand() % 4 + 1)
    walkTo(self, exitAt, "run", RUN_SPEED[kind])
end

-- What a bear does once the box lets it go: a bear the dog barked at leaves.
local function outOfTheBox(self)
    if scared then
        leave(self)
        return true
    end
    mood = "prowling"
    return false
end

local function bearNews(self)
    while true do
        local news = self:getEvent()
        if news == nil then break end
        if news == "bearInBox" or news == "bearInBoxNoAction" or news == "bearInBoxNoMove" then
            if mood ~= "boxed" then
                releasePrey()
                mood = "boxed"
                self:setAction(3)
            end
            quietMs = 0
        elseif news == "bearNormal" then
            if not outOfTheBox(self) then
                self:playAnim("jump", true, 1)
                self:setAction(4)
            end
        elseif news == "dog" and not scared then
            -- Heard once is enough: a boxed bear leaves when the box lets it go.
            scared = true
            self:handleBonus(false)
            if mood ~= "boxed" and mood ~= "leaving" then leave(self) end
        end
    end
end

local function claimPrey(self)
    for _, type in ipairs(BEAR_PREY) do
        local found, creature = self:findBonuseCreature(type)
        if found then
            creature:handleBonus(false)
            prey = creature
            return true
        end
    end
    return false
end

local function bearProcess(self)
    bearNews(self)
    if mood == "boxed" then
        self:setAction(3)
        return
    end
    if mood == "leaving" then
        -- Idle again once the run is over: gone over the fence.
        if self:getAction() == 0 then self:setAction(8) end
        return
    end
    if not alive(prey) then
        prey = nil
        if not claimPrey(self) then
            wander(self)
            return
        end
    end
    if distance2D(self:getPosition(), prey:getPosition()) <= BEAR_STRIKE_DISTANCE then
        if mood == "striking" then
            -- The strike is over: the prey is lost, and the bear makes off.
            prey:setAction(8)
            prey = nil
            leave(self)
            return
        end
        mood = "striking"
        self:playSound3D("s1")
        self:playAnim("attack_animals", true, 1)
        self:setAction(4)
    else
        mood = "stalking"
        self:setSpeed(SPEED[kind])
        self:playAnim("walk", true, 0)
        self:goToCreature(prey)
    end
end

local function bearTick(self, elapsed)
    bearNews(self)
    if mood == "boxed" then
        quietMs = quietMs + elapsed
        if quietMs >= BEAR_BOX_QUIET_MS and not outOfTheBox(self) then
            self:setAction(0)
        end
    end
end

---------------------------------------------------------------------------------------------
-- What the game calls
---------------------------------------------------------------------------------------------

function init(self)
    kind = self:getType()
    local res = RESOURCE[kind]
    self:loadModel("store/models/" .. res .. ".mob")
    for _, list in ipairs({ COMMON_ANIMATIONS, EXTRA_ANIMATIONS[kind] }) do
        for _, name in ipairs(list) do
            self:loadAnimation("store/models/animation/" .. res .. "_" .. name .. ".mobsa")
        end
    end
    self:loadSound3D(VOICES[kind][1], "s1")
    self:loadSound3D(VOICES[kind][2], "s2")
    self:setSpeed(SPEED[kind])
    self:setItemType(PRODUCT[kind] or 8)
    hunger, meals, starveMs, callMs, restMs, lying = 0, 0, 0, 0, 0, false
    eatMs, tripMs, foodAt = 0, 0, nil
    mood, prey, exitAt, quietMs, scared = "prowling", nil, nil, 0, false
    dogMood = "free"
end

function process(self)
    if farmAnimal() then
        farmProcess(self)
    elseif kind == DOG then
        dogProcess(self)
    elseif kind == CAT then
        catProcess(self)
    elseif kind == BEAR then
        bearProcess(self)
    end
end

function tick(self, elapsed, timeRuns)
    if kind == BEAR then
        bearTick(self, elapsed)
    end
    if not timeRuns then return end
    if farmAnimal() then
        farmTick(self, elapsed)
    elseif kind == DOG then
        dogTick(self)
    end
end

function click(self, dt)
    self:playSound3D("s2")
    if kind == BEAR then
        self:playAnim(pick(self, { "click_swell", "click_shake" }), true, 1)
        return
    end
    self:heartCommand(0)
end
