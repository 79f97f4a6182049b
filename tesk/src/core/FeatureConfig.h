#pragma once
// The graphics feature table ("store/config.csv"): each feature's cost against CPU, memory and
// GPU, and per resource five time thresholds with the budget each allows. Scoring the measured
// hardware times switches features off (or lowers texture quality) until each resource's cost
// fits its budget; the 28 state bytes go to and come from the player profile. One instance
// (getInstance) for the game; tests may make their own. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tesk {

class ContentManager;

class FeatureConfig {
public:
    static constexpr const char* kPath = "store/config.csv";
    static constexpr int kRows = 28;  // header + 27 features
    static constexpr int kStateBytes = 28;
    using States = std::array<int8_t, kStateBytes>;

    FeatureConfig();
    static FeatureConfig* getInstance();

    // Reads kPath; false (logged) when it is missing or malformed, and then every feature counts
    // as enabled. The quality figure becomes 0.
    bool load(ContentManager& content);
    // The same from the text of kPath (named by the log line of a refusal): lines end with "\n"
    // or "\r\n", cells are split at ",".
    bool loadText(const std::string& text);

    // "" outside the table.
    std::string getCell(int row, int column) const;
    // Header cell equal to name without regard to case; -1 when none.
    int findColumn(const std::string& name) const;
    // First row whose cell in the column equals text exactly; -1 when none.
    int findRow(int column, const std::string& text) const;
    // Puts the empty state column in front of every row (once); returns 0.
    int insertColumn();

    // The state cell of a feature ("X", "-", "1".."4"), "" when the row or the column is missing.
    std::string getState(const std::string& feature) const;
    // "X", "x" or "" (a missing feature counts as enabled).
    bool isEnabled(const std::string& feature) const;
    // The texture reduction level; -1 when the table has no such state.
    int getTextureQuality() const;
    // Sum of a cost column over the features that are not switched off.
    float sumCost(const std::string& column) const;
    // One lowering step on the feature that weighs most on that column; false when none can go.
    bool lowerFeature(const std::string& column);
    // Measured milliseconds of the three hardware tests; without shader support the GPU time
    // counts 3000 ms more. Without a table nothing changes.
    void score(double cpuMs, double ramMs, double gpuMs, bool shaderSupport);

    void getStates(States& out) const { out = states_; }
    void restoreStates(const States& states);
    int32_t getQualityGraphic() const { return qualityGraphic_; }

private:
    void writeStateColumn();
    void rebuildStates();
    int budget(const std::string& timeColumn, const std::string& weightColumn, double measured) const;

    std::vector<std::vector<std::string>> rows_;
    int32_t qualityGraphic_ = 0;
    States states_;
};

}  // namespace tesk
