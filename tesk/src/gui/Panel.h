#pragma once
// A plain skinned area, the background of groups of controls. Owns its widget; the skin
// element belongs to the skin.
#include <memory>

#include "gui/SkinnedControl.h"

namespace tesk::GUI {

class Widget;

class Panel : public SkinnedControl {
public:
    Panel(const char* name, ParentControl* parent);
    ~Panel() override;

    void Draw() override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;

private:
    std::unique_ptr<Widget> widget_;
};

}  // namespace tesk::GUI
