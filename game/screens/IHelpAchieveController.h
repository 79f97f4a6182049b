#pragma once
// Who is told when the achievements book is closed by its own buttons: in the hub, the screen
// manager, which goes back to the hub's menu.
namespace vek {

class IHelpAchieveController {
public:
    virtual ~IHelpAchieveController() = default;
    virtual void closeHelpAchieve() = 0;
};

}  // namespace vek
