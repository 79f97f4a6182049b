/*
 * Carries calls from Lua animal scripts into Creature members and hands their results back as
 * lists of script values. A call arrives with a userdata that holds a CreatureRef; the reference
 * is resolved to a live Creature first, and only then does the member run on it. The method table
 * is filled by namespace-scope objects during static initialisation, before registerCreatureClass
 * publishes it to a Lua state. Creatures and items travel to Lua as small records copied by value,
 * so the functions that build and unpack those records decide how long a script may hold one.
 * Searches for food and for creatures also store what they found in targetEntity_, which outlasts
 * the call.
 */
#include "model/CreatureScript.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/Random.h"
#include "model/Creature.h"
#include "model/ICreatureScene.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOEmitter.h"
#include "resource/MOModel.h"
#include "script/LuaError.h"
#include "script/ScriptBinding.h"
#include "script/ScriptUserData.h"
#include "script/Vector3fScript.h"
#include "sound/Sound.h"

namespace vek {

using Diluculum::LuaError;
using Diluculum::ScriptValue;
using Diluculum::ScriptValueList;

namespace {

// Bounds the item searches asked of the scene and the creature searches made here. The creature
// searches compare with a strict less-than, so a creature at exactly 1000 is not found.
constexpr float kSearchRadius = 1000.0f;

// Resolves the reference anew on each call, so a stale one throws before the member is entered. No
// resolved pointer is kept between calls.
template <ScriptValueList (Creature::*Method)(const ScriptValueList&)>
ScriptValueList viaRef(CreatureRef& ref, const ScriptValueList& arguments) {
    return (ref.resolve().*Method)(arguments);
}

// A lua_CFunction has no room for extra data, so the member pointer is baked in as a template
// argument and each method gets a C function of its own.
template <ScriptValueList (Creature::*Method)(const ScriptValueList&)>
constexpr lua_CFunction wrap = &Diluculum::methodWrapper<CreatureRef, &CreatureScript::table, &viaRef<Method>>;

// Defines a constant whose constructor adds one method to the table. Its name is built from the
// member's name, so binding the same member under a second script name would need a different
// variable name. The fillers call table() rather than name a global, so the table exists whichever
// initialiser runs first.
#define VEK_CREATURE_METHOD(name, method) \
    const Diluculum::ScriptMethodFiller fill_##method{CreatureScript::table(), name, wrap<&Creature::method>}

// The method table, in the order scripts were given it.
VEK_CREATURE_METHOD("getPosition", luaGetPosition);
VEK_CREATURE_METHOD("getType", luaGetType);
VEK_CREATURE_METHOD("rand", luaRand);
VEK_CREATURE_METHOD("getSpeed", luaGetSpeed);
VEK_CREATURE_METHOD("setSpeed", luaSetSpeed);
VEK_CREATURE_METHOD("sendEvent", luaSendEvent);
VEK_CREATURE_METHOD("getEvent", luaGetEvent);
VEK_CREATURE_METHOD("availableEvent", luaAvailableEvent);
VEK_CREATURE_METHOD("clearAllEvent", luaClearAllEvent);
VEK_CREATURE_METHOD("setAction", luaSetAction);
VEK_CREATURE_METHOD("getAction", luaGetAction);
VEK_CREATURE_METHOD("getLastAction", luaGetLastAction);
VEK_CREATURE_METHOD("handleBonus", luaHandleBonus);
VEK_CREATURE_METHOD("pickupItem", luaPickupItem);
VEK_CREATURE_METHOD("findItem", luaFindItem);
VEK_CREATURE_METHOD("findFood", luaFindFood);
VEK_CREATURE_METHOD("ateFood", luaAteFood);
VEK_CREATURE_METHOD("getFoodPosition", luaGetFoodPosition);
VEK_CREATURE_METHOD("goTo", luaGoTo);
VEK_CREATURE_METHOD("goToCreature", luaGoToCreature);
VEK_CREATURE_METHOD("findCreature", luaFindCreature);
VEK_CREATURE_METHOD("isPlayAnimation", luaIsPlayAnimation);
VEK_CREATURE_METHOD("playAnim", luaPlayAnim);
VEK_CREATURE_METHOD("loadModel", luaLoadModel);
VEK_CREATURE_METHOD("loadAnimation", luaLoadAnimation);
VEK_CREATURE_METHOD("loadSound3D", luaLoadSound3D);
VEK_CREATURE_METHOD("playSound3D", luaPlaySound3D);
VEK_CREATURE_METHOD("setItemType", luaSetItemType);
VEK_CREATURE_METHOD("setCollisionFilter", luaSetCollisionFilter);
VEK_CREATURE_METHOD("addParticlesEmitter", luaAddParticlesEmitter);
VEK_CREATURE_METHOD("particlesPlayAll", luaParticlesPlayAll);
VEK_CREATURE_METHOD("particlesPlay", luaParticlesPlay);
VEK_CREATURE_METHOD("checkPach", luaCheckPach);
VEK_CREATURE_METHOD("randomViewPoint", luaRandomViewPoint);
VEK_CREATURE_METHOD("getMapPoint", luaGetMapPoint);
VEK_CREATURE_METHOD("fearGetPoint", luaFearGetPoint);
VEK_CREATURE_METHOD("setSleep", luaSetSleep);
VEK_CREATURE_METHOD("heartCommand", luaHeartCommand);
VEK_CREATURE_METHOD("findBonuseCreature", luaFindBonuseCreature);
VEK_CREATURE_METHOD("getCollide", luaGetCollide);

#undef VEK_CREATURE_METHOD

// Callers run this before they index the list, which is what makes arguments[0] and later elements
// valid to read. The text becomes the Lua error the script sees.
void expectCount(const ScriptValueList& arguments, size_t count, const char* text) {
    if (arguments.size() != count) {
        throw LuaError(text);
    }
}

// Sets only a lower bound: further arguments pass, and the caller decides whether they mean
// anything.
void expectSome(const ScriptValueList& arguments, const char* text) {
    if (arguments.empty()) {
        throw LuaError(text);
    }
}

// "new": a creature of the type, owned by the userdata, on no field.
int newCreature(lua_State* state) {
    return Diluculum::Impl::runWrapped(state, [](lua_State* L) -> int {
        const ScriptValueList arguments = Diluculum::Impl::readArguments(L, 1);
        expectCount(arguments, 1, "Creature::Creature() Exactly one parameter was expected.");
        const int32_t type = arguments[0].asInteger();
        // Lua owns this block and leaves the userdata on the stack, where it stays as the return
        // value.
        auto* record = static_cast<Diluculum::UserDataRecord*>(lua_newuserdata(L, sizeof(Diluculum::UserDataRecord)));
        // The memory comes uninitialised. Zeroing it means the record owns nothing and points
        // nowhere until the fields are filled below.
        std::memset(record, 0, sizeof *record);
        Diluculum::pushClassMetatable(L, CreatureScript::kClassName);
        // The check comes before the creature is built, so a state without the class fails with no
        // creature to clean up.
        if (!lua_istable(L, -1)) {
            throw LuaError("Class 'Creature' is not registered in this state.");
        }
        auto creature = std::make_unique<Creature>(type);
        // The null scene and id -1 select the direct form in resolve(), and the final 1 makes
        // deleteCreature free the creature along with the reference.
        record->object = new CreatureRef{creature.release(), nullptr, -1, 1};
        record->ownsObject = 1;
        record->classTag = CreatureScript::table().tag();
        // Pops the metatable, so the userdata is on top again for the return. Attaching it last
        // means "__gc" can only ever meet a completed record.
        lua_setmetatable(L, -2);
        return 1;
    });
}

// "delete" and "__gc": frees what "new" made, once; a copied value only forgets its object.
int deleteCreature(lua_State* state) {
    return Diluculum::Impl::runWrapped(state, [](lua_State* L) -> int {
        // The lookup by class tag is tried first; a null result falls back to the lookup by class
        // table.
        Diluculum::UserDataRecord* quick = Diluculum::Impl::boundInstanceRecord(L, CreatureScript::table().tag(), 0);
        Diluculum::UserDataRecord& record =
            quick != nullptr ? *quick : Diluculum::Impl::instanceRecord(L, CreatureScript::table(), 0);
        // The flag and the pointer are cleared before anything is deleted, so an explicit "delete"
        // followed by the collector's "__gc" finds nothing left to free.
        if (record.ownsObject) {
            record.ownsObject = 0;
            auto* ref = static_cast<CreatureRef*>(record.object);
            record.object = nullptr;
            // The reference itself is freed in either case, but the creature only when the
            // userdata owns it.
            if (ref->owned) {
                delete ref->creature;
            }
            delete ref;
        }
        // The bytes of a copied value are not deleted here; dropping the pointer is enough.
        if (record.ownsCopy) {
            record.ownsCopy = 0;
            record.object = nullptr;
        }
        return 0;
    });
}

// Scripts get items only as values made by itemValue, so the constructor slot of the class is
// filled with a function that raises an error.
int refuseNewItem(lua_State* state) {
    return Diluculum::raiseWrapperError(state, "Entity can't be created by a script.");
}

// Has no branch for an owned object, because "new" never makes an item: an item value is just a
// copied id.
int deleteItem(lua_State* state) {
    return Diluculum::Impl::runWrapped(state, [](lua_State* L) -> int {
        Diluculum::UserDataRecord& record = Diluculum::Impl::instanceRecord(L, CreatureScript::itemTable(), 0);
        if (record.ownsCopy) {
            record.ownsCopy = 0;
            record.object = nullptr;
        }
        return 0;
    });
}

// The callers pass temporaries with owned set to 0, so the bytes have to be copied and collecting
// such a value never deletes a creature. The class name marks the bytes as a "Creature".
ScriptValue refValue(const CreatureRef& ref) {
    Diluculum::ScriptUserData data(&ref, sizeof ref);
    data.setClassName(CreatureScript::kClassName);
    return ScriptValue(data);
}

}  // namespace

// The sign of id picks the form. With id -1 the stored pointer is returned as it is; with id 7 the
// scene's creatures are scanned for the one whose getId() is 7. The result is meant for the
// current call only, since the scene may drop the creature later.
Creature& CreatureRef::resolve() const {
    if (id < 0) {
        if (creature == nullptr) {
            throw LuaError("Creature::resolve() No creature.");
        }
        return *creature;
    }
    // A reference by id without a scene skips the search and ends in the same error as an id that
    // is no longer there.
    if (scene != nullptr) {
        for (Creature* other : scene->getCreatures()) {
            if (other->getId() == id) {
                return *other;
            }
        }
    }
    throw LuaError("Creature::resolve() The creature is no longer on the field.");
}

// Built on first use and shared by all Lua states in the process, so the class tag that
// newCreature writes is the one deleteCreature looks for.
Diluculum::ScriptClassTable& CreatureScript::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

Diluculum::ScriptClassTable& CreatureScript::itemTable() {
    static Diluculum::ScriptClassTable classTable(kItemClassName);
    return classTable;
}

// Has to run for each Lua state that uses these classes, as newCreature refuses to work in a state
// where the class is not registered. The item class goes into the same state as target, but under
// its own global name.
void registerCreatureClass(const Diluculum::ScriptVariable& target) {
    CreatureScript::table().registerInto(target, &newCreature, &deleteCreature);
    CreatureScript::itemTable().registerInto(Diluculum::ScriptVariable(target.getState(), std::string_view(CreatureScript::kItemClassName)),
                                             &refuseNewItem, &deleteItem);
}

// Holds a plain pointer without ownership, so the creature must outlive every use the script makes
// of this value.
ScriptValue creatureSelfValue(Creature& creature) { return refValue(CreatureRef{&creature, nullptr, -1, 0}); }

// The viewer is compared first, so a creature without a scene still gets a usable value for
// itself. Anyone else is recorded by id within the viewer's scene, which means other has to belong
// to that same scene.
ScriptValue creatureValue(const Creature& viewer, const Creature* other) {
    if (other == &viewer) {
        return refValue(CreatureRef{const_cast<Creature*>(&viewer), nullptr, -1, 0});
    }
    if (other == nullptr) {
        return refValue(CreatureRef{nullptr, nullptr, -1, 0});
    }
    return refValue(CreatureRef{nullptr, viewer.getScene(), other->getId(), 0});
}

// The id is wrapped without asking whether such an item exists; the scene settles that when the id
// is used.
ScriptValue itemValue(uint32_t id) {
    const ItemRef ref{id};
    Diluculum::ScriptUserData data(&ref, sizeof ref);
    data.setClassName(CreatureScript::kItemClassName);
    return ScriptValue(data);
}

// Can throw twice over: when the value is not a "Creature", and when the creature it names cannot
// be resolved.
Creature& creatureArgument(const ScriptValue& value) {
    return Diluculum::scriptObject<CreatureRef>(value, CreatureScript::table()).resolve();
}

// Unlike creatureArgument this looks nothing up, so it also succeeds for an item that has since
// gone.
uint32_t itemArgument(const ScriptValue& value) {
    return Diluculum::scriptObject<ItemRef>(value, CreatureScript::itemTable()).id;
}

// ---- the script methods -----------------------------------------------------------------

ScriptValueList Creature::luaGetPosition(const ScriptValueList&) { return {tesk::vector3fValue(getPosition())}; }

ScriptValueList Creature::luaGetType(const ScriptValueList&) { return {type_}; }

ScriptValueList Creature::luaRand(const ScriptValueList&) { return {tesk::Random::getInstance()->next()}; }

// Answers whatever it is given: the count rule scripts met here served no purpose.
ScriptValueList Creature::luaGetSpeed(const ScriptValueList&) { return {speed_ / 100.0f}; }

// Scripts count speed in hundreds of the stored unit: setSpeed(1.5) stores 150, and getSpeed
// divides by 100 to give 1.5 back.
ScriptValueList Creature::luaSetSpeed(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaSetSpeed() Exactly one parameter was expected.");
    speed_ = static_cast<float>(arguments[0].asNumber() * 100.0);
    return {};
}

ScriptValueList Creature::luaSendEvent(const ScriptValueList& arguments) {
    expectSome(arguments, "Creature::luaSendEvent() Exactly one parameter was expected.");
    // This first pass discards the strings and exists for the type error: if the third argument is
    // not a string, the first two are not inserted either.
    for (const ScriptValue& name : arguments) {
        name.asString();
    }
    for (const ScriptValue& name : arguments) {
        events_.insert(name.asString());
    }
    return {};
}

// Takes one event out per call, so a script empties the collection by calling until it gets nil.
// The order is that of the container, not necessarily the order of sending.
ScriptValueList Creature::luaGetEvent(const ScriptValueList& arguments) {
    expectCount(arguments, 0, "Creature::luaGetEvent() No parameter was expected.");
    if (events_.empty()) {
        return {ScriptValue()};
    }
    // Copied before the erase, which destroys the element.
    const std::string name = *events_.begin();
    events_.erase(events_.begin());
    return {name};
}

// Only looks: the event stays until getEvent or clearAllEvent removes it.
ScriptValueList Creature::luaAvailableEvent(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaAvailableEvent() Exactly one parameter was expected.");
    return {events_.count(arguments[0].asString()) > 0};
}

ScriptValueList Creature::luaClearAllEvent(const ScriptValueList&) {
    events_.clear();
    return {};
}

// Stores any integer unchecked and leaves lastAction_ alone.
ScriptValueList Creature::luaSetAction(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaSetAction() Exactly one parameter was expected.");
    action_ = arguments[0].asInteger();
    return {};
}

ScriptValueList Creature::luaGetAction(const ScriptValueList&) { return {action_}; }

ScriptValueList Creature::luaGetLastAction(const ScriptValueList&) { return {lastAction_}; }

// Getter and setter in one: without arguments it returns the flag, otherwise it stores the first
// argument and returns nothing.
ScriptValueList Creature::luaHandleBonus(const ScriptValueList& arguments) {
    if (arguments.empty()) {
        return {bonus_};
    }
    bonus_ = arguments[0].asBoolean();
    return {};
}

// The answer is false only for the null item, so true means the request was made, not that the
// item was collected.
ScriptValueList Creature::luaPickupItem(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaPickupItem() Exactly one parameter was expected.");
    const uint32_t id = itemArgument(arguments[0]);
    if (id == 0) {
        return {false};
    }
    // A full storage, or a product already taken, spoiled or still in the air, is the scene's to
    // refuse: the behaviour goes on either way.
    if (scene_ != nullptr) {
        scene_->pickupItem(id);
    }
    return {true};
}

// Returns three values in either case, so a script can unpack them before testing the first. A
// miss gives the zero vector and the null item.
ScriptValueList Creature::luaFindItem(const ScriptValueList&) {
    const auto found = scene_ != nullptr ? scene_->findNearestItem(getPosition(), kSearchRadius, false) : std::nullopt;
    if (!found) {
        return {false, tesk::vector3fValue(tesk::Vector3f()), itemValue(0)};
    }
    return {true, tesk::vector3fValue(found->position), itemValue(found->id)};
}

ScriptValueList Creature::luaFindFood(const ScriptValueList&) {
    const auto found = scene_ != nullptr ? scene_->findNearestItem(getPosition(), kSearchRadius, true) : std::nullopt;
    // A miss overwrites the target with an empty one, so a food item found earlier does not
    // linger.
    targetEntity_ = found ? Target{Target::kItem, found->id} : Target{};
    return {found.has_value()};
}

// Searches again from where the creature stands now instead of using targetEntity_, so the food
// eaten is the nearest at this moment and may differ from the one findFood chose.
ScriptValueList Creature::luaAteFood(const ScriptValueList& arguments) {
    expectCount(arguments, 0, "Creature::luaAteFood() Exactly one parameter was expected.");
    if (scene_ != nullptr) {
        if (const auto found = scene_->findNearestItem(getPosition(), kSearchRadius, true)) {
            scene_->eatFood(found->id);
        }
    }
    return {};
}

// Gives the zero vector when there is no food; findFood is the call that says whether any was
// found.
ScriptValueList Creature::luaGetFoodPosition(const ScriptValueList&) {
    const auto found = scene_ != nullptr ? scene_->findNearestItem(getPosition(), kSearchRadius, true) : std::nullopt;
    return {tesk::vector3fValue(found ? found->position : tesk::Vector3f())};
}

ScriptValueList Creature::luaGoTo(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaGoTo() Exactly one parameter was expected.");
    goTo(tesk::Vector3fScript::fromValue(arguments[0]));
    return {};
}

// The optional second argument shifts the goal along y. The shift is applied before the bear rule,
// so the stopping distance is measured to the shifted point.
ScriptValueList Creature::luaGoToCreature(const ScriptValueList& arguments) {
    expectSome(arguments, "Creature::luaGoToCreature() Exactly one parameter was expected.");
    const Creature& other = creatureArgument(arguments[0]);
    tesk::Vector3f point = other.getPosition();
    if (arguments.size() > 1) {
        point.y += static_cast<float>(arguments[1].asInteger());
    }
    if (other.type_ == kBear) {
        // Stop 100 short of a bear.
        const tesk::Vector3f from = getPosition();
        const float distance = tesk::Vector3f::distance(point, from);
        // From 300 away the goal lies 200 along the line to the bear. From 60 away the factor is
        // -40, so the creature backs off by 40.
        point = from + (point - from).normalized() * (distance - 100.0f);
    }
    goTo(point);
    return {};
}

ScriptValueList Creature::luaFindCreature(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaFindCreature() Exactly one parameter was expected.");
    const int32_t type = arguments[0].asInteger();
    const Creature* nearest = nullptr;
    // Starting from the radius makes one comparison do for both range and nearness. Of two
    // creatures at equal distance the first in the list wins.
    float best = kSearchRadius;
    for (const Creature* other : creatures()) {
        const float distance = tesk::Vector3f::distance(getPosition(), other->getPosition());
        if (other->type_ == type && distance < best) {
            best = distance;
            nearest = other;
        }
    }
    // Kept as an id rather than a pointer, and reset when nothing was found.
    targetEntity_ = nearest != nullptr ? Target{Target::kCreature, static_cast<uint32_t>(nearest->id_)} : Target{};
    return {nearest != nullptr, creatureValue(*this, nearest), nearest != nullptr ? best : 0.0f};
}

ScriptValueList Creature::luaIsPlayAnimation(const ScriptValueList&) { return {model_ && model_->isPlaying()}; }

ScriptValueList Creature::luaPlayAnim(const ScriptValueList& arguments) {
    expectCount(arguments, 3, "Creature::luaPlayAnim() Exactly one parameter was expected.");
    const std::string& name = arguments[0].asString();
    const bool playing = arguments[1].asBoolean();
    const int32_t once = arguments[2].asInteger();
    // Both the lookup and the switch must succeed before the flags below are touched, so a false
    // answer leaves the playing and loop settings as they were.
    if (!model_ || model_->getAnimation(name) == nullptr || !model_->SetAnimation(name)) {
        return {false};
    }
    model_->setPlaying(playing);
    // Zero as the third argument loops the animation; any other number plays it once.
    model_->setLoop(once == 0);
    return {true};
}

ScriptValueList Creature::luaLoadModel(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaLoadModel() Exactly one parameter was expected.");
    // The creature takes an instance made from the loaded master, not the master itself. If
    // loading yields null, the present model stays.
    if (tesk::MOModel* master = content_->LoadModel<tesk::MOModel>(arguments[0].asString())) {
        setModel(master->createInstance());
    }
    return {};
}

// Needs loadModel first. The answer true says that a model was there to receive the animation, not
// that the file was loaded.
ScriptValueList Creature::luaLoadAnimation(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaLoadAnimation() Exactly one parameter was expected.");
    const std::string& path = arguments[0].asString();
    if (!model_) {
        return {false};
    }
    if (tesk::MOAnimation* animation = content_->LoadAnimation<tesk::MOAnimation>(path)) {
        model_->AddAnimation(animation);
    }
    return {true};
}

ScriptValueList Creature::luaLoadSound3D(const ScriptValueList& arguments) {
    expectCount(arguments, 2, "Creature::luaLoadSound3D() Exactly one parameter was expected.");
    const std::string& path = arguments[0].asString();
    sounds_.LoadSound(path, arguments[1].asString());
    return {};
}

ScriptValueList Creature::luaPlaySound3D(const ScriptValueList& arguments) {
    expectSome(arguments, "Creature::luaPlaySound3D() Exactly one parameter was expected.");
    const std::string& name = arguments[0].asString();
    // The 0 is only a filler: volume is applied solely when a second argument was given, so a call
    // with the name alone keeps the sound's present volume.
    const float volume = arguments.size() == 2 ? static_cast<float>(arguments[1].asNumber()) : 0.0f;
    tesk::Sound* sound = sounds_.hasSound(name) ? sounds_.getSound(name) : nullptr;
    // A sound still playing is neither restarted nor changed in volume, which lets a script ask
    // for it repeatedly.
    if (sound != nullptr && !sound->queryPlaying()) {
        sound->play();
        if (arguments.size() == 2) {
            sound->setVolume(volume);
        }
    }
    return {};
}

ScriptValueList Creature::luaSetItemType(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaSetItemType() Exactly one parameter was expected.");
    const int32_t type = arguments[0].asInteger();
    // Only products can be laid (8 means none); other codes have no item to make.
    if (type != kNoProduct && (type < 301 || type > 328)) {
        throw LuaError("Creature::luaSetItemType() Not a product code.");
    }
    itemType_ = type;
    return {};
}

ScriptValueList Creature::luaSetCollisionFilter(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaSetCollisionFilter() Exactly one parameter was expected.");
    collisionFilter_ = arguments[0].asInteger();
    return {};
}

// The first argument is the key particlesPlay uses later. The emitter starts active, so no
// separate play call is needed for its first run.
ScriptValueList Creature::luaAddParticlesEmitter(const ScriptValueList& arguments) {
    expectCount(arguments, 3, "Creature::luaAddParticleEmitter() Exactly two parameter was expected.");
    const std::string& key = arguments[0].asString();
    const std::string& tag = arguments[1].asString();
    const std::string& effect = arguments[2].asString();
    if (!model_) {
        throw LuaError("Creature::luaAddParticleEmitter() Model not loaded.");
    }
    // The emitter is built on the raw pointer of the current model, so the script has to load the
    // model before adding emitters.
    auto emitter = std::make_unique<tesk::MOEmitter>(model_.get(), tag);
    emitter->setParticlesEffectName(effect);
    emitter->setMode(1);
    emitter->setActive(true);
    emitters_.set(key, std::move(emitter));
    return {};
}

ScriptValueList Creature::luaParticlesPlayAll(const ScriptValueList& arguments) {
    expectCount(arguments, 0, "Creature::luaPartclesPlayAll() Exactly two parameter was expected.");
    emitters_.activateAll();
    return {};
}

ScriptValueList Creature::luaParticlesPlay(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaParticlesPlay() Exactly one parameter was expected.");
    // A key that yields no emitter is passed over without an error.
    if (tesk::MOEmitter* emitter = emitters_.get(arguments[0].asString())) {
        emitter->setActive(true);
    }
    return {};
}

ScriptValueList Creature::luaCheckPach(const ScriptValueList&) { return {checkPath()}; }

ScriptValueList Creature::luaRandomViewPoint(const ScriptValueList&) { return {tesk::vector3fValue(randomViewPoint())}; }

// The argument count picks the behaviour: none returns the stored corner number, one computes a
// point near that corner, more return an empty list.
ScriptValueList Creature::luaGetMapPoint(const ScriptValueList& arguments) {
    if (arguments.empty()) {
        return {mapPoint_};
    }
    if (arguments.size() > 1) {
        return {};
    }
    const int32_t corner = arguments[0].asInteger();
    // Only a bear remembers the corner it asked for; for other types the number later read back
    // stays as it was.
    if (type_ == kBear) {
        mapPoint_ = corner;
    }
    // Dividing the edges pulls the point towards the origin: with a right edge of 1500 a bear aims
    // at x 1000 and other animals at 750.
    const float f = type_ == kBear ? 1.5f : 2.0f;
    const tesk::Rect rect = scene_ != nullptr ? scene_->getFieldRect() : tesk::Rect();
    tesk::Vector3f point;
    switch (corner) {
        case 1:
            point = {rect.left / f, rect.bottom / f, 10.0f / f};
            break;
        case 2:
            point = {rect.right / f, rect.bottom / f, 10.0f / f};
            break;
        case 3:
            point = {rect.left / f, rect.top / f, 10.0f / f};
            break;
        case 4:
            point = {rect.right / f, rect.top / f, 10.0f / f};
            break;
        // Any other corner number leaves the point at zero, so the result falls within 150 of the
        // origin in x and y.
        default:
            break;
    }
    // Spreads creatures sent to the same corner: a bear's x of 1000 becomes something between 850
    // and 1150.
    point.x += tesk::randomFloat(-150.0f, 150.0f);
    point.y += tesk::randomFloat(-150.0f, 150.0f);
    // Added after the division, so the height at a corner is 15 for most animals and about 16.7
    // for a bear.
    point.z += 10.0f;
    return {tesk::vector3fValue(point)};
}

ScriptValueList Creature::luaFearGetPoint(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaFearGetPoint() Exactly one parameter was expected.");
    return {};
}

ScriptValueList Creature::luaSetSleep(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaSetSleep() Exactly one parameter was expected.");
    sleeping_ = arguments[0].asBoolean();
    return {};
}

ScriptValueList Creature::luaHeartCommand(const ScriptValueList& arguments) {
    expectSome(arguments, "Creature::luaHeartCommand() At least one parameter was expected.");
    const int32_t kind = arguments[0].asInteger();
    if (arguments.size() > 1) {
        // Stored whatever the kind, so a call with a kind other than 0 or 1 can still move the
        // heart position while showing nothing.
        heartPosition_ = tesk::Vector3fScript::fromValue(arguments[1]);
    }
    tesk::MOModel* heart = kind == 0 ? heartBlowModel_.get() : kind == 1 ? heartSpinModel_.get() : nullptr;
    // The frames are reset only once the animation has been set, so repeating the command plays
    // the effect from its beginning.
    if (heart != nullptr && heart->SetAnimation("process")) {
        heart->resetAnimationFrames();
        heart->setPlaying(true);
        if (kind == 0) {
            // The blow effect stands where it is shown; nothing moves it afterwards.
            const tesk::Vector3f at = getPosition();
            heart->transform.setTranslation(at);
        }
    }
    return {};
}

ScriptValueList Creature::luaFindBonuseCreature(const ScriptValueList& arguments) {
    expectCount(arguments, 1, "Creature::luaFindBonuseCreature() Exactly one parameter was expected.");
    const int32_t type = arguments[0].asInteger();
    const Creature* nearest = nullptr;
    float best = kSearchRadius;
    for (const Creature* other : creatures()) {
        // Type and bonus flag are tested first, so the distance is worked out for candidates
        // alone.
        if (other->type_ != type || !other->bonus_) {
            continue;
        }
        const float distance = tesk::Vector3f::distance(getPosition(), other->getPosition());
        if (distance < best) {
            best = distance;
            nearest = other;
        }
    }
    targetEntity_ = nearest != nullptr ? Target{Target::kCreature, static_cast<uint32_t>(nearest->id_)} : Target{};
    // On a miss the third value is still the search radius, 1000, where findCreature gives 0;
    // scripts should test the first value before using the distance.
    return {nearest != nullptr, creatureValue(*this, nearest), best};
}

// The radius is the model's largest extent in x and y, or 0 without a model. The overlap starts at
// 0 so that it is defined even when the search writes nothing to it.
ScriptValueList Creature::luaGetCollide(const ScriptValueList&) {
    float overlap = 0.0f;
    const float radius = model_ ? model_->getMaxSizeXY() : 0.0f;
    const Creature* met = findCollidingCreature(creatures(), getPosition(), radius, &overlap);
    return {met != nullptr, creatureValue(*this, met), overlap};
}

}  // namespace vek
