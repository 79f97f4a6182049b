#pragma once
// A HUD that records what the scene asks of it, in order, as short texts.
#include <string>
#include <vector>

#include "hud/GameMenu.h"

namespace vek::test {

class RecordingGameMenu : public GameMenu {
public:
    using GameMenu::GameMenu;

    void load() override {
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
    void hideHoverHint() override {
        calls.push_back("hideHoverHint");
        GameMenu::hideHoverHint();
    }
    void hideHoverHintOnClick() override {
        calls.push_back("hideHoverHintOnClick");
        GameMenu::hideHoverHintOnClick();
    }
    void beginHoverHint(float x, float y) override {
        calls.push_back("beginHoverHint " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y)));
        GameMenu::beginHoverHint(x, y);
    }
    void showHoverHint(const HoverHintContent& content) override {
        calls.push_back("showHoverHint " + std::to_string(content.kind) + " " + content.title);
        GameMenu::showHoverHint(content);
    }

    bool called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> calls;
};

}  // namespace vek::test
