#include "model/PriceList.h"

#include <memory>

#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "script/LuaError.h"
#include "script/Script.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace vek {

using tesk::Log;

void PriceList::setPrice(int uid, int price) {
    if (uid >= 0 && uid < kPricedUidCount) {
        prices_[uid] = price;
    }
}

bool PriceList::read(tesk::ContentManager& content, const char* scriptName) {
    prices_.fill(0);
    std::unique_ptr<tesk::ResourceData> resource = content.FindResource(scriptName);
    std::unique_ptr<tesk::Script> script = tesk::Script::createFromResource(*resource, &content);
    if (!script || !script->Execute()) {
        Log::error("ProfileManager::readPrices() No prices from '%s': everything costs 0\n", scriptName);
        return false;
    }
    try {
        const Diluculum::ScriptValue prices = (*script)["prices"].value();
        if (prices.type() != Diluculum::ScriptValue::Table) {
            Log::error("ProfileManager::readPrices() '%s' sets no table 'prices'\n", scriptName);
            return false;
        }
        for (int uid = 1; uid < kPricedUidCount; ++uid) {
            const Diluculum::ScriptValue& price = prices[Diluculum::ScriptValue(uid)];
            if (price.type() == Diluculum::ScriptValue::Number) {
                prices_[uid] = price.asInteger();
            } else {
                Log::warning("ProfileManager::readPrices() The price of %d is %s, not a number: it costs 0\n",
                             uid, price.typeName());
            }
        }
    } catch (const Diluculum::LuaError& error) {
        prices_.fill(0);
        Log::error("ProfileManager::readPrices() '%s' failed: %s\n", scriptName, error.what());
        return false;
    }
    return true;
}

}  // namespace vek
