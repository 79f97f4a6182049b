/*
 * Translates the line-based particle source into the library's XML and lets the library parse that
 * text. Each line is cut at '#' and split into a key and a value. An emitter stays an unfinished
 * tag that gathers one attribute per field line, until the next keyword or the end of the text
 * closes it, while a depth counter pairs folders with their ends. The first error stops the work,
 * and out is not touched before the whole text has been translated.
 */
#include "ParticleSource.h"

#include <sstream>
#include <vector>

namespace {

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

bool ParticleSource::read(const std::string& text, tesk::particles::ParticleLibrary& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    std::string xml = "<ptc version=\"1\">\n";
    bool inEmitter = false;
    int depth = 0;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) {
            continue;
        }
        std::string value;
        // The rest of the line is one value, inner spaces included: "emitter Big Smoke" names "Big
        // Smoke". The loop below strips trailing blanks and the '\r' of Windows line ends.
        std::getline(words >> std::ws, value);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\t')) {
            value.pop_back();
        }
        if (key == "emitter" || key == "folder" || key == "end") {
            if (inEmitter) {
                xml += "/>\n";
                inEmitter = false;
            }
            if (key == "emitter") {
                xml += "<emitter name=\"" + escape(value) + "\"";
                inEmitter = true;
            } else if (key == "folder") {
                xml += "<folder name=\"" + escape(value) + "\">\n";
                // Only folders count here. An 'end' at depth 0 fails the test below and is
                // reported with its line.
                ++depth;
            } else if (depth-- > 0) {
                xml += "</folder>\n";
            } else {
                error = "line " + std::to_string(number) + ": 'end' without a folder";
                return false;
            }
        } else if (inEmitter) {
            xml += " " + key + "=\"" + escape(value) + "\"";
        } else {
            error = "line " + std::to_string(number) + ": field outside an emitter";
            return false;
        }
    }
    if (inEmitter) {
        xml += "/>\n";
    }
    if (depth != 0) {
        error = "a folder is not closed";
        return false;
    }
    xml += "</ptc>\n";
    if (!out.parse(xml.data(), xml.size())) {
        error = "the library reader refused the emitters (see the log)";
        return false;
    }
    return true;
}
