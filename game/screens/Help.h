#pragma once
// The help book: 39 illustrated pages in three tabs, leafed through with "help-prev" and
// "help-next" inside the pop-up "popup-help" of its owner, which creates it, finds the pop-up
// and closes it. Every show starts at page 1. The menu that loads it deletes it. Main thread
// only.
#include <cstdint>
#include <string>

#include "gui/MenuHandler.h"

namespace vek {

class IHelpController;

class Help : public tesk::GUI::MenuHandler {
public:
    static constexpr int kPages = 39;
    static constexpr const char* kPictureFolder = "store/textures/ui/help/";

    // owner must outlive the book.
    explicit Help(IHelpController& owner);

    void onShow() override;
    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;

    // Page index 0..38 to its name (text key without "$" and picture file name); null outside.
    static const char* pageName(int index);
    // page 1..39; others are ignored.
    void showPage(int page);
    int getPage() const { return page_; }
    int getTab() const { return tab_; }

private:
    IHelpController& owner_;
    int tab_ = 0;
    int page_ = 1;
};

}  // namespace vek
