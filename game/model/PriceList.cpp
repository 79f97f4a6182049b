#include "model/PriceList.h"

#include <memory>

#include "core/Log.h"
#include "platform/TerminationWatch.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "script/Script.h"
#include "script/ScriptValue.h"

namespace vek {

using tesk::Log;

void PriceList::setPrice(int uid, int price) {
    if (uid >= 0 && uid < kPricedUidCount) {
        prices_[uid] = price;
    }
}

bool PriceList::read(tesk::ContentManager& content, const char* scriptName) {
    prices_.fill(0);
    // A script that never returns keeps the game from starting; the watch names it.
    const platform::TerminationWatch::Activity activity(std::string("the prices script '") + scriptName + "'");
    std::unique_ptr<tesk::ResourceData> resource = content.FindResource(scriptName);
    std::unique_ptr<tesk::Script> script = tesk::Script::createFromResource(*resource, &content);
    if (!script || !script->Execute()) {
        Log::error("ProfileManager::readPrices() No prices from '%s': everything costs 0\n", scriptName);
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
    return true;
}

}  // namespace vek
