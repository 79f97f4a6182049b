#pragma once
// A control drawn from a skin element: its state selects which of the element's six state
// records is current; a control whose element describes no record for it hides itself. Owns
// its element only when it made a private copy; a shared element belongs to the skin.
#include "gui/Control.h"

namespace tesk::GUI {

class SkinElement;
struct SkinState;

class SkinnedControl : public Control {
public:
    SkinnedControl(int32_t kind, const char* name, ParentControl* parent, bool ownedByWidget);
    ~SkinnedControl() override;

    void Show() override;
    void set_state(int32_t state) override;
    virtual void SetElementsSkin(SkinElement* element);

    // Deletes this control when its widget owns it (precondition: nothing else deletes it).
    void deleteIfWidgetOwned();
    void makePrivateElement();

    SkinElement* get_element() const { return element_; }
    SkinState* get_current() const { return current_; }
    bool isOwnedByWidget() const { return ownedByWidget_; }

protected:
    bool ownedByWidget_;
    bool privateElement_ = false;
    SkinElement* element_ = nullptr;
    SkinState* current_ = nullptr;
};

}  // namespace tesk::GUI
