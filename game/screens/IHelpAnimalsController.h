#pragma once
// Who is told when the animal book closes itself (the screen manager's book state ends).
namespace vek {

class IHelpAnimalsController {
public:
    virtual ~IHelpAnimalsController() = default;
    virtual void closeHelpAnimals() = 0;
};

}  // namespace vek
