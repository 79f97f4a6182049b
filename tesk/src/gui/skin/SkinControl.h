#pragma once
// The look of one skinned control class under one skin name: its kind code and its elements
// by name. Owns the elements.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gui/skin/SkinElement.h"

namespace tesk::GUI {

class SkinControl {
public:
    SkinControl(std::string name, int32_t kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& get_name() const { return name_; }
    int32_t get_kind() const { return kind_; }
    SkinElement* GetElement(const std::string& name) const;
    // A second element of the same name replaces the first.
    void addElement(const std::string& name, std::unique_ptr<SkinElement> element);
    const std::map<std::string, std::unique_ptr<SkinElement>>& elements() const { return elements_; }

private:
    std::string name_;
    int32_t kind_;
    std::map<std::string, std::unique_ptr<SkinElement>> elements_;
};

}  // namespace tesk::GUI
