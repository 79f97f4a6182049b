/*
 * Parses the skin source one line at a time, the first word deciding how the rest is read. Order
 * carries the structure: an element belongs to the control last opened, a state to the last
 * element, and a paint needs its atlas declared above it. A state's atlas name is only stored here
 * and is resolved by SkinWriter, so that atlas may come later. The first bad line stops parsing
 * and leaves what was read before it in the lists.
 */
#include "SkinSource.h"

#include <sstream>

namespace skin {

namespace {

// Takes a hexadecimal word, with or without 0x. The used count refuses trailing characters, as in
// "FF00GG", while a word that isn't a number at all makes stoul throw, which also ends as false.
bool readColour(std::istream& in, uint32_t& out) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    try {
        size_t used = 0;
        out = uint32_t(std::stoul(word, &used, 16));
        return used == word.size();
    } catch (...) {
        return false;
    }
}

// The && chain fixes the order of the fields and stops at the first that fails.
bool readFont(std::istream& in, FontSpec& font) {
    return bool(in >> font.file >> font.size) && readColour(in, font.colour) && bool(in >> font.shadowOffset) &&
           readColour(in, font.shadowColour) && bool(in >> font.outlineWidth) && readColour(in, font.outlineColour);
}

}  // namespace

bool SkinSource::parse(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Returns false so that callers can report and leave in one statement. It captures number by
    // reference and so names the line being read.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Comments are cut before anything is parsed, so a '#' can't be part of a name or colour.
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        if (word == "default-font") {
            if (!readFont(in, defaultFont)) {
                return fail("bad default-font");
            }
        } else if (word == "atlas") {
            AtlasSpec atlas;
            if (!(in >> atlas.name >> atlas.width >> atlas.height) || atlas.width <= 0 || atlas.height <= 0) {
                return fail("bad atlas");
            }
            atlases.push_back(atlas);
        } else if (word == "paint") {
            std::string name;
            Paint p;
            if (!(in >> name >> p.x >> p.y >> p.w >> p.h >> p.radius) || !readColour(in, p.fill) ||
                !readColour(in, p.edge)) {
                return fail("bad paint");
            }
            in >> p.mark;
            // Searches the whole list, so with two atlases of one name the later wins; SkinWriter
            // picks the same way.
            AtlasSpec* atlas = nullptr;
            for (AtlasSpec& a : atlases) {
                atlas = a.name == name ? &a : atlas;
            }
            // Touching the border is allowed: in an atlas 64 wide, x 60 with w 4 fits and w 5 is
            // refused. AtlasPainter depends on this check.
            if (atlas == nullptr || p.x < 0 || p.y < 0 || p.x + p.w > atlas->width || p.y + p.h > atlas->height) {
                return fail("paint outside a known atlas");
            }
            atlas->paints.push_back(p);
        } else if (word == "control") {
            ControlSpec control;
            if (!(in >> control.name >> control.kind)) {
                return fail("bad control");
            }
            controls.push_back(control);
        } else if (word == "element") {
            ElementSpec element;
            // The empty test must come first, since back() on an empty vector is undefined.
            if (controls.empty() || !(in >> element.name)) {
                return fail("element outside a control");
            }
            controls.back().elements.push_back(element);
        } else if (word == "state") {
            StateSpec s;
            if (controls.empty() || controls.back().elements.empty()) {
                return fail("state outside an element");
            }
            if (!(in >> s.index >> s.atlas >> s.x >> s.y >> s.w >> s.h >> s.borders[0] >> s.borders[1] >>
                  s.borders[2] >> s.borders[3]) ||
                s.index > 5) {
                return fail("bad state");
            }
            // A state may end after its borders, which leaves the font unset; anything more must
            // be the word "font" with a complete description.
            std::string extra;
            if (in >> extra) {
                FontSpec font;
                if (extra != "font" || !readFont(in, font)) {
                    return fail("bad state font");
                }
                s.font = font;
            }
            controls.back().elements.back().states.push_back(s);
        } else {
            return fail("unknown word '" + word + "'");
        }
    }
    return true;
}

}  // namespace skin
