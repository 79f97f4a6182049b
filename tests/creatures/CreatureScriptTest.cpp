// The script class "Creature" from real Lua: each method's effect and results, the count and
// type errors, references to creatures and items that left the field, and "new".
#include <cmath>

#include "CreatureFixture.h"
#include "script/LuaError.h"

namespace vek::test {
namespace {

// Calls the Lua class on a cow named `me` in a state owned by the fixture, so no behaviour script
// runs beside the test's own code.
class CreatureMethods : public CreatureTest {
protected:
    CreatureMethods() : CreatureTest(false) {
        registerCreatureClass(lua["Creature"]);
        // Vector3f is needed as well, because methods such as getPosition and goTo return or take
        // vectors.
        tesk::registerVector3fClass(lua["Vector3f"]);
        me = make(Creature::kCow, 0, 0);
        lua["me"] = creatureSelfValue(*me);
    }

    // The box is 40 units along each axis, which the collision test relies on. As in the machine
    // tests, the model is set after init so that it is the one in use.
    Creature* make(int type, float x, float y) {
        auto creature = std::make_unique<Creature>(type, &content);
        creature->init(&field);
        creature->setModel(fakeModel({-20, -20, 0}, {20, 20, 40}, {{"idle", 1.0f}, {"walk", 1.0f}}));
        creature->setPosition(x, y, 0);
        return field.adopt(std::move(creature));
    }
    // Makes `name` a script global naming the creature as me's searches would.
    void share(const char* name, Creature* creature) { lua[name] = creatureValue(*me, creature); }

    // Returns all the values the code returns, in order. A Lua error leaves as a C++ exception and
    // fails the test, so a bare run also checks that the calls raise nothing.
    Diluculum::ScriptValueList run(const std::string& code) { return lua.runString(code); }
    // For code expected to fail: gives the error's text, or "no error" when the code ran through,
    // which then matches none of the expected texts.
    std::string failure(const std::string& code) {
        try {
            lua.runString(code);
        } catch (const Diluculum::LuaError& error) {
            return error.what();
        }
        return "no error";
    }

    // Members of this class are destroyed before the base destructor clears the field, so the
    // script's values are gone before the creatures they name.
    Diluculum::LuaState lua;
    Creature* me = nullptr;
};

TEST_F(CreatureMethods, SettersAndGetters) {
    // Scripts use a unit a hundred times larger than the creature does: 1.5 is stored as 150 and
    // comes back as 1.5.
    run("me:setSpeed(1.5)");
    EXPECT_FLOAT_EQ(me->getSpeed(), 150.0f);
    EXPECT_DOUBLE_EQ(run("return me:getSpeed()")[0].asNumber(), 1.5);
    EXPECT_DOUBLE_EQ(run("return me:getSpeed(1, 2)")[0].asNumber(), 1.5) << "any count";
    run("me:setAction(4.9)");
    EXPECT_EQ(me->getAction(), 4) << "truncated toward zero";
    EXPECT_EQ(run("return me:getAction(7)")[0].asNumber(), 4.0);
    EXPECT_EQ(run("return me:getLastAction()")[0].asNumber(), 0.0);
    EXPECT_EQ(run("return me:getType()")[0].asNumber(), 2.0);
    const double r = run("return me:rand()")[0].asNumber();
    EXPECT_GE(r, 0.0);
    EXPECT_LE(r, 32767.0);
    // These calls have to be accepted without an error; of the three, only the sleep flag is read
    // back.
    run("me:setSleep(true) me:setCollisionFilter(3) me:fearGetPoint('x')");
    EXPECT_TRUE(me->isSleeping());
    // Without arguments handleBonus reads the flag, which starts out true. With arguments it sets
    // the flag from the first and ignores the others.
    EXPECT_TRUE(run("return me:handleBonus()")[0].asBoolean());
    run("me:handleBonus(false, 'ignored')");
    EXPECT_FALSE(me->getBonus());
    const auto position = run("local p = me:getPosition() return p:getX(), p:getY(), p:getZ()");
    EXPECT_EQ(position[0].asNumber(), 0.0);
}

TEST_F(CreatureMethods, EventsComeOutSortedAndOnce) {
    // Only the first argument of sendEvent counts, so the two calls leave "b" and "a" pending.
    run("me:sendEvent('b', 'a') me:sendEvent('a')");
    EXPECT_EQ(me->getEvents().size(), 2u);
    // availableEvent only looks: "b" is still there to be taken afterwards. Each getEvent removes
    // the smallest name, so "a" comes before "b" although it was sent later.
    const auto events = run("return me:availableEvent('b'), me:getEvent(), me:getEvent(), me:getEvent()");
    EXPECT_TRUE(events[0].asBoolean());
    EXPECT_EQ(events[1].asString(), "a");
    EXPECT_EQ(events[2].asString(), "b");
    EXPECT_EQ(events[3].type(), Diluculum::ScriptValue::Nil) << "nothing pending: nil";
    run("me:sendEvent('c') me:clearAllEvent()");
    EXPECT_TRUE(me->getEvents().empty());
}

TEST_F(CreatureMethods, AnimationsPlayOnlyWhenTheModelHasThem) {
    me->getModel()->play("idle");
    // Looping is turned off here so that the later check shows playAnim turned it on.
    me->getModel()->setLoop(false);
    // An unknown name answers false and leaves the model as it was, still playing "idle" once.
    EXPECT_FALSE(run("return me:playAnim('dance', false, 0)")[0].asBoolean());
    EXPECT_TRUE(me->getModel()->isPlaying());
    EXPECT_FALSE(me->getModel()->isLooping());
    // With false as the second argument the animation is selected and set to loop but does not
    // run, so isPlayAnimation answers false as well.
    EXPECT_TRUE(run("return me:playAnim('walk', false, 0)")[0].asBoolean());
    EXPECT_FALSE(me->getModel()->isPlaying());
    EXPECT_TRUE(me->getModel()->isLooping());
    EXPECT_FALSE(run("return me:isPlayAnimation()")[0].asBoolean());
}

TEST_F(CreatureMethods, GoingToABearStopsAHundredShort) {
    Creature* bear = make(Creature::kBear, 0, -60);
    share("bear", bear);
    me->setAction(Creature::kHold);
    // The bear is nearer than the stopping distance, so neither the action nor the walk changes.
    run("me:goToCreature(bear)");
    EXPECT_EQ(me->getAction(), Creature::kHold) << "40 behind the walker: within 100, no walk";
    bear->setPosition(0, -500, 0);
    // The second argument is cut to 2 and added to the bear's y: -500 + 2 = -498. Stopping 100
    // short of that gives -398. The third argument is ignored, even though it is a string.
    run("me:goToCreature(bear, 2.7, 'ignored')");
    EXPECT_EQ(me->getAction(), Creature::kWalk);
    EXPECT_NEAR(me->getTarget().y, -398.0f, 1e-3f) << "498 away, 100 short; y raised by 2";
    Creature* pig = make(Creature::kPig, 300, 0);
    share("pig", pig);
    // The stop short applies to the bear, not to the pig: the target is exactly the pig's
    // position.
    run("me:goToCreature(pig)");
    EXPECT_EQ(me->getTarget(), tesk::Vector3f(300, 0, 0));
    run("local v = Vector3f.new() v:setX(500) me:goTo(v)");
    EXPECT_EQ(me->getTarget(), tesk::Vector3f(500, 0, 0));
}

TEST_F(CreatureMethods, SearchesFindTheNearestWithinAThousand) {
    Creature* far = make(Creature::kPig, 900, 0);
    Creature* near = make(Creature::kPig, 0, 300);
    // This pig lies beyond the limit of 1000, so it must not turn up even after the two nearer
    // ones have been claimed.
    make(Creature::kPig, 1200, 0);
    // findCreature returns a flag, the creature and its distance. It also stores the result as the
    // target entity, by id, as the checks below show.
    auto found = run("local ok, c, d = me:findCreature(4) return ok, c:getPosition():getY(), d");
    EXPECT_TRUE(found[0].asBoolean());
    EXPECT_EQ(found[1].asNumber(), 300.0);
    EXPECT_NEAR(found[2].asNumber(), 300.0, 1e-3);
    EXPECT_EQ(me->getTargetEntity().kind, Creature::Target::kCreature);
    EXPECT_EQ(me->getTargetEntity().id, static_cast<uint32_t>(near->getId()));
    // With no match the distance is 0 and the earlier target is cleared, so the walker does not
    // keep an old one.
    found = run("return me:findCreature(5)");
    EXPECT_FALSE(found[0].asBoolean());
    EXPECT_EQ(found[2].asNumber(), 0.0);
    EXPECT_EQ(me->getTargetEntity().kind, Creature::Target::kNone);

    // The bonus search counts the asker itself.
    found = run("local ok, c, d = me:findBonuseCreature(2) return ok, c:getType(), d");
    EXPECT_TRUE(found[0].asBoolean());
    EXPECT_EQ(found[2].asNumber(), 0.0);
    // A false bonus flag marks the pig as claimed, so the search moves on from the one at 300 to
    // the one at 900.
    near->setBonus(false);
    found = run("local ok, c, d = me:findBonuseCreature(4) return ok, c:getPosition():getX(), d");
    EXPECT_EQ(found[1].asNumber(), 900.0) << "a claimed creature is passed over";
    far->setBonus(false);
    found = run("return me:findBonuseCreature(4)");
    EXPECT_FALSE(found[0].asBoolean());
    // A failed bonus search reports its limit of 1000 as the distance, where findCreature reports
    // 0.
    EXPECT_EQ(found[2].asNumber(), 1000.0);

    // The nearest other creature is 300 away, too far for the boxes to touch, and the asker does
    // not collide with itself.
    found = run("local hit, c, overlap = me:getCollide() return hit, overlap");
    EXPECT_FALSE(found[0].asBoolean());
    make(Creature::kSheep, 30, 0);
    found = run("local hit, c, overlap = me:getCollide() return hit, c:getType(), overlap");
    EXPECT_TRUE(found[0].asBoolean());
    EXPECT_EQ(found[1].asNumber(), 7.0);
    // The overlap is 80 - 30 = 50: 40 for each of the two boxes, less the 30 between their
    // positions.
    EXPECT_NEAR(found[2].asNumber(), 80.0 - 30.0, 1e-3);
}

TEST_F(CreatureMethods, ItemsAndFood) {
    // An empty search still returns a zero vector and an item value, so a script can pass both on
    // without testing for nil; pickupItem answers false for that item.
    auto found = run("local ok, p, item = me:findItem() return ok, p:getX(), p:getY(), p:getZ(), me:pickupItem(item)");
    EXPECT_FALSE(found[0].asBoolean());
    EXPECT_EQ(found[1].asNumber() + found[2].asNumber() + found[3].asNumber(), 0.0);
    EXPECT_FALSE(found[4].asBoolean()) << "the null item gives nothing";
    // Without a food target the position is a zero vector rather than an error.
    EXPECT_EQ(run("return me:getFoodPosition():getX()")[0].asNumber(), 0.0);

    field.addItem(301, {200, 0, 0}, false);
    field.addGrass({0, 150, 0});
    // The grass is nearer, at 150, but findItem passes over food and returns the item at 200. The
    // global `held` keeps the reference after the item has been taken.
    found = run("local ok, p, item = me:findItem() held = item return ok, p:getX(), me:pickupItem(item)");
    EXPECT_TRUE(found[0].asBoolean());
    EXPECT_EQ(found[1].asNumber(), 200.0);
    EXPECT_TRUE(found[2].asBoolean());
    EXPECT_EQ(field.collected, std::vector<int>{301});
    // An item already taken was still given: the answer stays true and nothing more is collected.
    EXPECT_TRUE(run("return me:pickupItem(held)")[0].asBoolean());
    EXPECT_EQ(field.collected, std::vector<int>{301});

    // The three food methods share the target entity: findFood sets it to the grass,
    // getFoodPosition reads that item's position, and ateFood has the field remove it.
    EXPECT_TRUE(run("return me:findFood()")[0].asBoolean());
    EXPECT_EQ(me->getTargetEntity().kind, Creature::Target::kItem);
    EXPECT_EQ(run("return me:getFoodPosition():getY()")[0].asNumber(), 150.0);
    run("me:ateFood()");
    EXPECT_EQ(field.eaten, 1);
    // regrowGrass is off, so nothing replaces the eaten grass. The failed search also clears the
    // target.
    EXPECT_FALSE(run("return me:findFood()")[0].asBoolean());
    EXPECT_EQ(me->getTargetEntity().kind, Creature::Target::kNone);
}

TEST_F(CreatureMethods, ProductsOnly) {
    run("me:setItemType(305)");
    EXPECT_EQ(me->getItemType(), 305);
    // 8 is accepted although it is no product: it reads back as kNoProduct, the state in which
    // laying lays nothing.
    run("me:setItemType(8)");
    EXPECT_EQ(me->getItemType(), Creature::kNoProduct);
    // Refused codes include the grass type 401, the unset code 518, and 300 and 329, just outside
    // the 301 to 328 span of the codes used in these tests.
    for (const char* code : {"518", "401", "300", "329", "5"}) {
        EXPECT_NE(failure(std::string("me:setItemType(") + code + ")").find("Not a product code"), std::string::npos)
            << code;
    }
    // A refused code raises the error before anything is changed, so the earlier value is still
    // there.
    EXPECT_EQ(me->getItemType(), Creature::kNoProduct);
}

// The corner is divided by 2 for a cow and by 1.5 for a bear. Corner 2 uses the rectangle's right
// and bottom, corner 3 its left and top.
TEST_F(CreatureMethods, MapPointsAreCornersScaledByTheAnimal) {
    const auto point = run("local p = me:getMapPoint(2) return p:getX(), p:getY(), p:getZ(), me:getMapPoint()");
    // The tolerance accepts points spread around the scaled corner: for x, 200 ± 151 means 49 to
    // 351. Only z is expected exactly, at 10 / 2 + 10 = 15.
    EXPECT_NEAR(point[0].asNumber(), 400.0 / 2.0, 151.0);
    EXPECT_NEAR(point[1].asNumber(), 210.0 / 2.0, 151.0);
    EXPECT_NEAR(point[2].asNumber(), 10.0 / 2.0 + 10.0, 1e-4);
    EXPECT_EQ(point[3].asNumber(), 0.0) << "a cow keeps its map point";
    Creature* bear = make(Creature::kBear, 0, 0);
    share("bear", bear);
    const auto bearPoint = run("local p = bear:getMapPoint(3) return p:getX(), p:getY(), bear:getMapPoint()");
    EXPECT_NEAR(bearPoint[0].asNumber(), -400.0 / 1.5, 151.0);
    EXPECT_NEAR(bearPoint[1].asNumber(), -590.0 / 1.5, 151.0);
    // Called without an argument, getMapPoint gives the stored number: the bear remembers the 3 it
    // was asked for, while the cow still answers 0 after being asked for 2.
    EXPECT_EQ(bearPoint[2].asNumber(), 3.0);
    // Two arguments raise no error; the call simply returns no values.
    EXPECT_TRUE(run("return me:getMapPoint(1, 2)").empty());
    const auto other = run("local p = me:getMapPoint(9) return p:getZ()");
    EXPECT_NEAR(other[0].asNumber(), 10.0, 1e-4) << "other corners: the origin, raised by 10";
}

TEST_F(CreatureMethods, HeartsAndParticles) {
    // Command 1 starts the spinning heart and comes with a position; command 0 starts the blowing
    // one and is accepted without it.
    run("me:heartCommand(1, Vector3f.new())");
    EXPECT_TRUE(me->getHeartSpinModel()->isPlaying());
    EXPECT_FALSE(me->getHeartBlowModel()->isPlaying());
    run("me:heartCommand(0)");
    EXPECT_TRUE(me->getHeartBlowModel()->isPlaying());
    // Playing an emitter name that was never added raises no error, and only the added one is
    // counted.
    run("me:addParticlesEmitter('dust', 'tag_none', 'dust') me:particlesPlay('dust') me:particlesPlay('none') me:particlesPlayAll()");
    EXPECT_EQ(me->getEmitters().size(), 1u);
    // Checks only that loadAnimation returns a value, not whether the file could be loaded.
    EXPECT_FALSE(run("return me:loadAnimation('store/models/animation/cow_walk.mobsa')").empty());
}

// Each wrong call raises the Lua error the wrapper makes of the method's text.
TEST_F(CreatureMethods, WrongCallsRaiseTheirTexts) {
    // Each text is searched for inside the whole message, so some rows give just the expected
    // type's name. The longer ones are compared letter for letter, so a changed wording in a
    // method has to be changed here too.
    const struct {
        const char* code;
        const char* text;
    } cases[] = {
        {"me:setSpeed()", "Error found when calling 'setSpeed': Creature::luaSetSpeed() Exactly one parameter was expected."},
        {"me:setSpeed('fast')", "number"},
        {"me:sendEvent()", "Creature::luaSendEvent() Exactly one parameter was expected."},
        {"me:sendEvent('a', 3)", "string"},
        {"me:getEvent(1)", "Creature::luaGetEvent()"},
        {"me:availableEvent()", "Creature::luaAvailableEvent() Exactly one parameter was expected."},
        {"me:setAction()", "Creature::luaSetAction() Exactly one parameter was expected."},
        {"me:pickupItem()", "Creature::luaPickupItem() Exactly one parameter was expected."},
        {"me:pickupItem(me)", "Entity"},
        {"me:ateFood(1)", "Creature::luaAteFood() Exactly one parameter was expected."},
        {"me:goTo()", "Creature::luaGoTo() Exactly one parameter was expected."},
        {"me:goTo(3)", "'userdata' was expected but 'number' was found"},
        {"me:goToCreature()", "Creature::luaGoToCreature() Exactly one parameter was expected."},
        {"me:goToCreature(nil)", "Creature"},
        {"me:findCreature()", "Creature::luaFindCreature() Exactly one parameter was expected."},
        {"me:playAnim('idle', true)", "Creature::luaPlayAnim() Exactly one parameter was expected."},
        {"me:playAnim('idle', 1, 0)", "boolean"},
        {"me:loadModel()", "Creature::luaLoadModel() Exactly one parameter was expected."},
        {"me:loadAnimation()", "Creature::luaLoadAnimation() Exactly one parameter was expected."},
        {"me:loadSound3D('a')", "Creature::luaLoadSound3D() Exactly one parameter was expected."},
        {"me:playSound3D()", "Creature::luaPlaySound3D() Exactly one parameter was expected."},
        {"me:setItemType()", "Creature::luaSetItemType() Exactly one parameter was expected."},
        {"me:setCollisionFilter()", "Creature::luaSetCollisionFilter() Exactly one parameter was expected."},
        {"me:addParticlesEmitter('a', 'b')", "Creature::luaAddParticleEmitter() Exactly two parameter was expected."},
        {"me:particlesPlayAll(1)", "Creature::luaPartclesPlayAll() Exactly two parameter was expected."},
        {"me:particlesPlay()", "Creature::luaParticlesPlay()"},
        {"me:fearGetPoint()", "Creature::luaFearGetPoint()"},
        {"me:setSleep()", "Creature::luaSetSleep() Exactly one parameter was expected."},
        {"me:setSleep(1)", "boolean"},
        {"me:heartCommand()", "Creature::luaHeartCommand()"},
        {"me:findBonuseCreature()", "Creature::luaFindBonuseCreature() Exactly one parameter was expected."},
        {"me.setSpeed(1)", "bad argument"},
        {"Creature.new()", "Creature::Creature() Exactly one parameter was expected."},
        {"Creature.new('cow')", "number"},
        {"Entity.new()", "Entity can't be created by a script."},
    };
    // The rows share one Lua state and one cow, so a failed call must leave both usable for the
    // next. The second failure call only builds the message and runs only when the check fails.
    for (const auto& c : cases) {
        EXPECT_NE(failure(c.code).find(c.text), std::string::npos) << c.code << ": " << failure(c.code);
    }
    // From here the cow has no model: adding an emitter raises an error, while loadAnimation and
    // isPlayAnimation answer false.
    me->setModel(nullptr);
    EXPECT_NE(failure("me:addParticlesEmitter('a', 'b', 'c')").find("Creature::luaAddParticleEmitter() Model not loaded."),
              std::string::npos);
    EXPECT_FALSE(run("return me:loadAnimation('x')")[0].asBoolean()) << "without a model";
    EXPECT_FALSE(run("return me:isPlayAnimation()")[0].asBoolean());
}

TEST_F(CreatureMethods, AReferenceToACreatureThatLeftIsAnError) {
    Creature* pig = make(Creature::kPig, 0, 300);
    // `kept` is a global, so the script's reference outlives both this piece of code and the pig.
    run("local ok, found = me:findCreature(4) kept = found");
    EXPECT_EQ(run("return kept:getType()")[0].asNumber(), 4.0);
    // Die only marks the pig. The following frame deletes it, and from then on the C++ pointer
    // must not be used.
    pig->Die();
    field.frame(clock);
    EXPECT_EQ(field.count(Creature::kPig), 0);
    // The reference is checked each time it is used, whether as the object called or as an
    // argument, so a script gets a Lua error instead of reaching a deleted creature.
    EXPECT_NE(failure("kept:getType()").find("The creature is no longer on the field."), std::string::npos);
    EXPECT_NE(failure("me:goToCreature(kept)").find("The creature is no longer on the field."), std::string::npos);
    // A later creature is not mistaken for the one that left.
    make(Creature::kPig, 0, 200);
    // The new pig has the same type but takes the next id from the field's counter, so the old
    // reference still matches nothing.
    EXPECT_NE(failure("kept:getType()").find("no longer on the field"), std::string::npos);
    // A search without a result returns a value that names no creature, not nil; the error comes
    // only when the script uses it, and with a different text.
    EXPECT_NE(failure("local ok, nobody = me:findCreature(5) nobody:getType()").find("No creature."), std::string::npos);
}

TEST_F(CreatureMethods, ACreatureMadeByAScriptHasNoFieldAndGoesWithItsValue) {
    // Creature.new never passes through the field, so this creature has no scene to ask. Its
    // searches answer false instead of failing.
    const auto made = run("local c = Creature.new(1) return c:getType(), c:findFood(), c:findCreature(2), c:findItem()");
    EXPECT_EQ(made[0].asNumber(), 1.0);
    EXPECT_FALSE(made[1].asBoolean()) << "its queries find nothing";
    EXPECT_FALSE(made[2].asBoolean());
    EXPECT_FALSE(made[3].asBoolean());
    // Remembers where the log ends, so the search below finds only a destructor entry written
    // after this point.
    const size_t before = log.entries().size();
    // delete destroys the creature at once, without waiting for the collector. The global
    // `deleted` keeps the emptied value, and using it raises an error.
    run("local c = Creature.new(2) c:delete() deleted = c");
    EXPECT_NE(log.entries().find("Creature::~Creature()", before), std::string::npos);
    EXPECT_NE(failure("deleted:getType()").find("deleted"), std::string::npos);
    // Collects the creature made by the first script, which nothing refers to any more. `deleted`
    // is still a global, so its value goes only when the state closes.
    run("collectgarbage()");
}

}  // namespace
}  // namespace vek::test
