/*
 * Stands in for the real HUD in scene tests. Some overrides note the call and pass it on to
 * GameMenu, so its state still changes; others stop after the note, so nothing is drawn or opened.
 * Queries about clicks and control rectangles leave no note and are answered from public fields
 * that the test fills beforehand. Tests compare the texts exactly, so changing a format here means
 * changing the expectations too.
 */
#pragma once
// A HUD that records what the scene asks of it, in order, as short texts.
#include <map>
#include <string>
#include <vector>

#include "hud/GameMenu.h"

namespace vek::test {

class RecordingGameMenu : public GameMenu {
public:
    using GameMenu::GameMenu;
    using GameMenu::showTutorialDialog;

    void load() override {
        // Noted before the base runs, so a call that the base makes back into an override is
        // listed after this one.
        calls.push_back("load");
        GameMenu::load();
    }
    void setTransportIcons(int32_t destination) override {
        calls.push_back("setTransportIcons " + std::to_string(destination));
        GameMenu::setTransportIcons(destination);
    }
    void showCombometer(bool shown) override {
        calls.push_back(std::string("showCombometer ") + (shown ? "1" : "0"));
        GameMenu::showCombometer(shown);
    }
    void draw() override { calls.push_back("draw"); }
    void showTutorialDialog(const std::string& key, bool freeze) override {
        calls.push_back("showTutorialDialog " + key + (freeze ? " 1" : " 0"));
    }
    void openTutorialDialog(bool open) override {
        calls.push_back(std::string("openTutorialDialog ") + (open ? "1" : "0"));
    }
    // Clicks are supplied by the test through a counter, and each true answer uses one up.
    bool consumeDialogNext() override { return take(nextClicks); }
    bool consumeSkipClick() override { return take(skipClicks); }
    void enableDialogWindow(bool enable) override {
        calls.push_back(std::string("enableDialogWindow ") + (enable ? "1" : "0"));
    }
    void addEntityArrow(const std::string& name, const std::string& text, Entity* entity, int32_t side,
                        int32_t amplitude, int32_t period) override {
        // Arguments are joined by spaces, for example "addEntityArrow a b side 1 5 300" for name
        // a, text b, side 1, amplitude 5 and period 300.
        calls.push_back("addEntityArrow " + name + " " + text + " side " + std::to_string(side) + " " +
                        std::to_string(amplitude) + " " + std::to_string(period));
        // Keeps the bare pointer without owning it; a later arrow of the same name replaces it.
        arrowEntities[name] = entity;
        GameMenu::addEntityArrow(name, text, entity, side, amplitude, period);
    }
    void addWorldArrow(const std::string& name, const std::string& text, const tesk::Vector3f& point,
                       int32_t side) override {
        // The point is left out of the text, though the base still receives it.
        calls.push_back("addWorldArrow " + name + " " + text + " side " + std::to_string(side));
        GameMenu::addWorldArrow(name, text, point, side);
    }
    void addControlArrow(const std::string& name, const std::string& text, int32_t target, int32_t amplitude,
                         int32_t period) override {
        calls.push_back("addControlArrow " + name + " " + text + " " + std::to_string(target) + " " +
                        std::to_string(amplitude) + " " + std::to_string(period));
        GameMenu::addControlArrow(name, text, target, amplitude, period);
    }
    // The base is not consulted: a target without an entry gives false and leaves rect untouched.
    bool findControlRect(int32_t target, tesk::Rect& rect) const override {
        const auto found = controlRects.find(target);
        if (found == controlRects.end()) {
            return false;
        }
        rect = found->second;
        return true;
    }
    void selectShopItem(int32_t uid) override { calls.push_back("selectShopItem " + std::to_string(uid)); }
    void fillShopLists() override { calls.push_back("fillShopLists"); }
    void hideHoverHint() override {
        calls.push_back("hideHoverHint");
        GameMenu::hideHoverHint();
    }
    void hideHoverHintOnClick() override {
        calls.push_back("hideHoverHintOnClick");
        GameMenu::hideHoverHintOnClick();
    }
    void beginHoverHint(float x, float y) override {
        // The casts cut off the fraction, so 12.9 is noted as 12, while the base gets the exact
        // values.
        calls.push_back("beginHoverHint " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y)));
        GameMenu::beginHoverHint(x, y);
    }
    void showHoverHint(const HoverHintContent& content) override {
        calls.push_back("showHoverHint " + std::to_string(content.kind) + " " + content.title);
        GameMenu::showHoverHint(content);
    }

    // Matches a whole text at whatever position. To check order or repeats, read calls directly.
    bool called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> calls;
    std::map<std::string, Entity*> arrowEntities;
    std::map<int32_t, tesk::Rect> controlRects;
    int nextClicks = 0;
    int skipClicks = 0;

private:
    // With two clicks the answers are true, true, then false; at zero or below the counter is left
    // alone.
    static bool take(int& clicks) {
        if (clicks <= 0) {
            return false;
        }
        --clicks;
        return true;
    }
};

}  // namespace vek::test
