/*
 * Scores the machine against a comma-separated feature table and switches off or lowers features
 * until their summed costs fit the budgets for processor, memory and graphics times. loadText
 * checks the table and keeps it as text cells; score adds a state column at the front, lowers
 * features through it and copies the outcome into states_, which restoreStates can feed back in.
 * Since that column shifts the others by one, columns are looked up by name wherever they are
 * needed. A table has to be loaded before scoring; without one, queries report features as
 * enabled.
 */
#include "core/FeatureConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr const char* kStateColumn = "metha";
constexpr const char* kFeatureColumn = "Feature type";
constexpr const char* kTextureQuality = "TEXTURE_QUALITY";
constexpr int kThresholdRows = 5;
// Bounds the lowering loop for one resource: of 27 feature rows, 26 can be switched off once and
// TEXTURE_QUALITY can take three steps, 26 + 3 = 29.
constexpr int kMaxSteps = 29;
constexpr double kNoShaderPenaltyMs = 3000.0;

struct Resource {
    const char* cost;
    const char* time;
    const char* weight;
};
constexpr Resource kResources[3] = {{"CPU (200)", "CPU_TIME", "CPU_WEIGHT"},
                                    {"RAM (300)", "RAM_TIME", "RAM_WEIGHT"},
                                    {"GPU (500)", "GPU_TIME", "GPU_WEIGHT"}};

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// A decimal number filling the whole cell; an empty cell is 0.
bool number(const std::string& cell, double& out) {
    out = 0.0;
    if (cell.empty()) {
        return true;
    }
    char* end = nullptr;
    // strtod sets errno only on failure, so a value left by an earlier call must be cleared before
    // the test below.
    errno = 0;
    out = std::strtod(cell.c_str(), &end);
    return end == cell.c_str() + cell.size() && errno == 0 && std::isfinite(out);
}

// Kept within the int range: thresholds and budgets become integers, and a huge or
// non-finite cell must not make that conversion undefined.
double numberOr0(const std::string& cell) {
    double value = 0.0;
    if (!number(cell, value) || !std::isfinite(value)) {
        return 0.0;
    }
    return std::clamp(value, -2147483648.0, 2147483647.0);
}

// The leading level of a state cell ("2" -> 2; "X", "" -> 0).
int level(const std::string& state) {
    return std::atoi(state.c_str());
}

}  // namespace

FeatureConfig::FeatureConfig() {
    // -1 becomes "X" in the state column, so a first score starts with every feature enabled.
    states_.fill(-1);
}

FeatureConfig* FeatureConfig::getInstance() {
    static FeatureConfig instance;
    return &instance;
}

bool FeatureConfig::load(ContentManager& content) {
    std::unique_ptr<ResourceData> record = content.FindResource(kPath);
    const char* bytes = record->data();
    if (bytes == nullptr) {
        rows_.clear();
        qualityGraphic_ = 0;
        // A table that is not there was named by its lookup.
        if (record->isOpen()) {
            Log::error("FeatureConfig::load() No feature table '%s'\n", kPath);
        }
        return false;
    }
    return loadText(std::string(bytes, static_cast<size_t>(record->getSize())));
}

bool FeatureConfig::loadText(const std::string& text) {
    rows_.clear();
    qualityGraphic_ = 0;
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    // The bound includes text.size() so that a last row without a newline is read too. After a
    // final newline the extra pass yields an empty line, which is dropped; an empty line elsewhere
    // becomes a row with one empty cell.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // A table saved with CRLF line ends reads as the same table.
        const size_t lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        const std::string line = text.substr(start, lineEnd - start);
        if (!(end == text.size() && line.empty())) {  // a final newline ends the last row
            std::vector<std::string> cells;
            size_t cellStart = 0;
            while (true) {
                const size_t comma = line.find(',', cellStart);
                cells.push_back(line.substr(cellStart, comma == std::string::npos ? std::string::npos : comma - cellStart));
                if (comma == std::string::npos) {
                    break;
                }
                cellStart = comma + 1;
            }
            rows.push_back(std::move(cells));
        }
        start = end + 1;
    }
    std::string fault;
    if (rows.size() != static_cast<size_t>(kRows)) {
        fault = "the table must have 28 rows";
    }
    // Stored before the checks are done because findColumn and getCell read rows_; a refused table
    // is cleared again below. Only the first fault found is reported.
    rows_ = std::move(rows);
    if (fault.empty() && findColumn(kFeatureColumn) < 0) {
        fault = "no column 'Feature type'";
    }
    for (const Resource& r : kResources) {
        for (const char* name : {r.cost, r.time, r.weight}) {
            const int column = findColumn(name);
            if (fault.empty() && column < 0) {
                fault = std::string("no column '") + name + "'";
            }
            // Comparing pointers is enough, as name is copied from r itself. Costs are needed for
            // all 27 feature rows, times and weights only for the five threshold rows.
            const int lastRow = name == r.cost ? kRows - 1 : kThresholdRows;
            for (int row = 1; fault.empty() && row <= lastRow; ++row) {
                double value = 0.0;
                if (!number(getCell(row, column), value)) {
                    fault = std::string("cell '") + getCell(row, column) + "' of column '" + name + "' is no number";
                }
            }
        }
    }
    // The state column belongs to this class: insertColumn would take one already at the front for
    // its own, and writeStateColumn would overwrite it.
    if (fault.empty() && findColumn(kStateColumn) >= 0) {
        fault = "the table carries a 'metha' column";
    }
    if (!fault.empty()) {
        rows_.clear();
        Log::error("FeatureConfig::loadText() Feature table '%s' refused: %s\n", kPath, fault);
        return false;
    }
    return true;
}

// Anything outside the table reads as an empty cell, including column -1 from a failed findColumn
// and cells missing from a short row, so callers can pass lookup results straight in.
std::string FeatureConfig::getCell(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= rows_.size() ||
        static_cast<size_t>(column) >= rows_[row].size()) {
        return {};
    }
    return rows_[row][column];
}

// Searches the header row without regard to case; the first match wins, and -1 means not found.
// findRow, in contrast, compares cells exactly.
int FeatureConfig::findColumn(const std::string& name) const {
    if (rows_.empty()) {
        return -1;
    }
    const std::string wanted = upper(name);
    for (size_t i = 0; i < rows_[0].size(); ++i) {
        if (upper(rows_[0][i]) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FeatureConfig::findRow(int column, const std::string& text) const {
    if (column < 0) {
        return -1;
    }
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (static_cast<size_t>(column) < rows_[row].size() && rows_[row][column] == text) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int FeatureConfig::insertColumn() {
    // Scoring after a restore must not stack a second state column in front of the first.
    if (!rows_.empty() && !rows_[0].empty() && rows_[0][0] == kStateColumn) {
        return 0;
    }
    for (auto& row : rows_) {
        row.insert(row.begin(), std::string());
    }
    return 0;
}

std::string FeatureConfig::getState(const std::string& feature) const {
    const int state = findColumn(kStateColumn);
    const int row = findRow(findColumn(kFeatureColumn), feature);
    return state < 0 || row < 0 ? std::string() : getCell(row, state);
}

// An empty state, from a missing table, an unknown feature or a table not yet scored, counts as
// enabled. A numeric level does not; getTextureQuality reads those.
bool FeatureConfig::isEnabled(const std::string& feature) const {
    const std::string state = getState(feature);
    return state.empty() || state == "X" || state == "x";
}

// Gives -1 when there is no state to read, and 0 for "X", the full quality before any lowering
// step.
int FeatureConfig::getTextureQuality() const {
    const std::string state = getState(kTextureQuality);
    return state.empty() ? -1 : level(state);
}

// Adds up the costs of the rows not switched off. With no state column yet, the state reads as
// empty and all feature rows count.
float FeatureConfig::sumCost(const std::string& columnName) const {
    const int column = findColumn(columnName);
    const int state = findColumn(kStateColumn);
    double sum = 0.0;
    for (int row = 1; row < kRows && column >= 0; ++row) {
        if (getCell(row, state) != "-") {
            sum += numberOr0(getCell(row, column));
        }
    }
    return static_cast<float>(sum);
}

// Lowers the one feature that weighs most in the given cost column. False means no row with a
// positive weight is left, which ends the loop in score.
bool FeatureConfig::lowerFeature(const std::string& columnName) {
    const int column = findColumn(columnName);
    const int state = findColumn(kStateColumn);
    const int feature = findColumn(kFeatureColumn);
    if (column < 0 || state < 0) {
        return false;
    }
    int winner = -1;
    double best = 0.0;
    for (int row = 1; row < kRows && static_cast<size_t>(row) < rows_.size(); ++row) {
        const std::string cell = getCell(row, state);
        if (!cell.empty() && cell[0] == '-') {
            continue;
        }
        const int lvl = level(cell);
        // Each level already given up makes a feature less likely to be picked again: a cost of 90
        // weighs 90 at level 0, 45 at level 1, 30 at level 2 and nothing from level 3 on.
        const double weight = lvl >= 3 ? 0.0 : numberOr0(getCell(row, column)) / (lvl + 1);
        // The strict comparison lets the upper row win a tie and keeps rows without a cost from
        // being chosen.
        if (weight > best) {
            best = weight;
            winner = row;
        }
    }
    if (winner < 0) {
        return false;
    }
    std::string& cell = rows_[winner][state];
    const std::string name = getCell(winner, feature);
    // Texture quality drops by steps, "X" to "1", "2" and "3", while other features go straight to
    // off.
    if (name == kTextureQuality) {
        cell = std::to_string(std::min(level(cell) + 1, 3));
    } else {
        cell = "-";
    }
    Log::warning("Disable feature: %s witch score: %s\n", columnName, name);
    return true;
}

// Picks the weight of the first row, from row 5 up to row 1, whose time is above the measured one.
// With times 100, 200 and 400 in rows 5, 4 and 3, a measured 150 takes the weight of row 4, and
// 200 takes that of row 3. A time that no row exceeds gets a budget of 0.
int FeatureConfig::budget(const std::string& timeColumn, const std::string& weightColumn, double measured) const {
    const int time = findColumn(timeColumn);
    const int weight = findColumn(weightColumn);
    for (int row = kThresholdRows; row >= 1; --row) {
        const auto threshold = static_cast<int64_t>(numberOr0(getCell(row, time)));
        if (static_cast<double>(threshold) > measured) {
            return static_cast<int>(numberOr0(getCell(row, weight)));
        }
    }
    return 0;
}

void FeatureConfig::writeStateColumn() {
    insertColumn();
    if (rows_.empty()) {
        return;
    }
    rows_[0][0] = kStateColumn;
    for (int row = 1; row < kRows && static_cast<size_t>(row) < rows_.size(); ++row) {
        // Row 0 is the header, so table row 1 belongs to entry 0 of states_.
        const int8_t byte = states_[row - 1];
        std::string cell;
        if (byte == -1) {
            cell = "X";
        } else if (byte == 0) {
            cell = "-";
        } else if (byte >= 1 && byte <= 4) {
            cell = std::to_string(byte);
        }
        rows_[row][0] = cell;
    }
}

void FeatureConfig::rebuildStates() {
    const int feature = findColumn(kFeatureColumn);
    const int state = findColumn(kStateColumn);
    int count = 0;
    for (int row = 1; row < kRows && static_cast<size_t>(row) < rows_.size(); ++row) {
        const std::string name = getCell(row, feature);
        const std::string cell = getCell(row, state);
        Log::warning("%s: %s\n", name, cell);
        // These two rows keep their earlier entry in states_ and do not count towards the quality
        // figure.
        if (name == "PLANET_GRASS_LOWER" || name == "PLANET_TREE_LOWER") {
            continue;
        }
        if (cell == "X") {
            states_[row - 1] = -1;
            ++count;
        } else if (cell == "-") {
            states_[row - 1] = 0;
        } else {
            states_[row - 1] = static_cast<int8_t>(level(cell));
        }
    }
    Log::info("_qualityGraphic: %d\n", count);
    // Four points for each feature still at "X", rounded to the nearest ten: 18 features give 72
    // and so 70, 19 give 76 and so 80.
    const int figure = count * 400 / 100;
    qualityGraphic_ = (figure + 5) / 10 * 10;
}

void FeatureConfig::score(double cpuMs, double ramMs, double gpuMs, bool shaderSupport) {
    // Without a table (its load said why, naming the file) every feature stays enabled.
    if (rows_.empty()) {
        return;
    }
    // Must come first, as the sums and the lowering below work on the state column. It is filled
    // from states_, so a repeated score continues from the previous outcome.
    writeStateColumn();
    const double measured[3] = {cpuMs, ramMs, shaderSupport ? gpuMs : gpuMs + kNoShaderPenaltyMs};
    int budgets[3];
    for (int i = 0; i < 3; ++i) {
        budgets[i] = budget(kResources[i].time, kResources[i].weight, measured[i]);
        Log::warning("%s: %d  test:%f\n", kResources[i].cost, budgets[i], measured[i]);
    }
    // The resources share one state column, so a feature switched off for the processor no longer
    // counts for memory or graphics. With a budget of 200 and costs of 90, 80 and 60, the sum 230
    // is too high; switching off the 90 leaves 140 and ends the loop.
    for (int i = 0; i < 3; ++i) {
        for (int step = 0; step < kMaxSteps && sumCost(kResources[i].cost) > static_cast<float>(budgets[i]); ++step) {
            if (!lowerFeature(kResources[i].cost)) {
                break;
            }
        }
    }
    rebuildStates();
}

// Applies saved states without measuring. With no table loaded they are only kept in states_, the
// quality figure becomes 0, and a later score starts from them.
void FeatureConfig::restoreStates(const States& states) {
    states_ = states;
    writeStateColumn();
    rebuildStates();
}

}  // namespace tesk
