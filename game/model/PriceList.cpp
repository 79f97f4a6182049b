#include "model/PriceList.h"

#include <memory>
#include <string>

#include "core/Log.h"
#include "platform/TerminationWatch.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "script/Script.h"
#include "script/ScriptValue.h"

namespace vek {

using tesk::Log;

namespace {

constexpr int kLastBuildingLevel = 184;  // seventeen buildings of five codes from the well's site
constexpr int kLastPlaneLevel = kUidPlaneSite + 4;

// The codes a level can show a price for: the animals, every level of a building, the truck and
// the plane (their sites are no purchase) and the products.
bool isTraded(int uid) {
    if (uid >= kUidChicken && uid <= kUidSheep) {
        return true;
    }
    if ((uid > kUidWellSite && uid <= kLastBuildingLevel) ||
        (uid > kUidTruckSite && uid <= kLastPlaneLevel)) {
        return uid % 5 != 0;
    }
    return uid >= kUidFirstProduct && uid <= kUidLastProduct && uid != kUidNotAProduct;
}

}  // namespace

void PriceList::setPrice(int uid, int price) {
    if (uid >= 0 && uid < kPricedUidCount) {
        prices_[uid] = price;
    }
}

bool PriceList::read(tesk::ContentManager& content, const char* scriptName) {
    prices_.fill(0);
    // A script that never returns keeps the game from starting; the watch names it.
    const platform::TerminationWatch::Activity activity(std::string("the prices script '") + scriptName +
                                                        "'");
    std::unique_ptr<tesk::ResourceData> resource = content.FindResource(scriptName);
    // Each failure here was reported with the file's name (not found, or Lua's message naming
    // it); everything then costs 0.
    if (!resource->isOpen()) {
        return false;
    }
    std::unique_ptr<tesk::Script> script = tesk::Script::createFromResource(*resource, &content);
    if (!script || !script->Execute()) {
        return false;
    }
    // Only the codes the game prices are read: a table of any size costs no more than these.
    lua_State* state = script->getState();
    const int top = lua_gettop(state);
    lua_getglobal(state, "prices");
    if (!lua_istable(state, -1)) {
        lua_settop(state, top);
        Log::error("ProfileManager::readPrices() '%s' sets no table 'prices'\n", scriptName);
        return false;
    }
    for (int uid = 1; uid < kPricedUidCount; ++uid) {
        lua_rawgeti(state, -1, uid);
        if (lua_type(state, -1) == LUA_TNUMBER) {
            prices_[uid] = Diluculum::ScriptValue(lua_tonumber(state, -1)).asInteger();
        } else {
            Log::warning("ProfileManager::readPrices() The price of %d is %s, not a number: it costs 0\n",
                         uid, lua_typename(state, lua_type(state, -1)));
        }
        lua_pop(state, 1);
    }
    lua_settop(state, top);
    // A script cut short still runs, and leaves what it never reached at 0.
    std::string missing;
    int missingCount = 0;
    for (int uid = 1; uid < kPricedUidCount; ++uid) {
        if (isTraded(uid) && prices_[uid] == 0) {
            missing += (missingCount++ == 0 ? "" : ", ") + std::to_string(uid);
        }
    }
    if (missingCount > 0) {
        Log::warning(
            "ProfileManager::readPrices() '%s' gives no price for %d codes the game uses: %s; they cost 0\n",
            scriptName, missingCount, missing);
    }
    return true;
}

}  // namespace vek
