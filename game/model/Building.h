#pragma once
// A production building, the storage or the well on one farm slot: its type (a site B or the
// built code B + 1 of a block of five), its level 1-4, the recipe of that level and the cycle it
// runs (inputs taken from stock fly in as boxes from the storage, products are thrown out one by
// one), the well's water and the level-4 well's grass, the construction and upgrade effects,
// the storage's fill boxes, the working aura and the progress bar. An upgrade above level 1
// swaps model and recipe only when its effect passes frame 30. Owns its models and flying boxes;
// the scene (not owned) receives the items it makes. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/WString.h"
#include "model/Entity.h"

namespace tesk {
class Texture;
namespace GUI {
class ProgressBar;
}
}  // namespace tesk

namespace vek {

class IFarmScene;
class ProfileManager;

class Building : public Entity {
public:
    // Results of startProduction.
    enum StartResult : int {
        kStarted = 0,
        kFeeRefused = 1,
        kFirstInputMissing = 2,
        kSecondInputMissing = 3,
        kInputsMissing = 4,
        kBusy = 5,
    };
    static constexpr int kUpgradeSwapFrame = 30;

    // One box flying from the storage into the building.
    struct InputBox {
        float t = 0.0f;  // visible above 0, done at 1
        tesk::Vector3f from;
        tesk::Vector3f to;
        int uid = 0;
        std::unique_ptr<tesk::MOModel> model;
    };

    // The script form: a bare entity of kind 1 without name or model.
    Building();
    // uid: a site code (multiple of 5) or a built code; a site is always level 1. profile:
    // null takes the game's.
    Building(int uid, int level, int slot, ProfileManager* profile = nullptr);
    ~Building() override;

    // The model file, animation file and text key of a block's base code; null when unknown.
    static const char* modelNameOf(int uid);
    static const char* nameKeyOf(int uid);

    // Changes type and level; above level 1 behind the upgrade effect, whose swap frame brings
    // the last type set while it waits.
    void setType(int uid, int level);
    // Queues the type's files for the loader thread.
    void preload(int uid, int level);
    void applyStudioCollectionBonus();
    void applyCookCollectionBonus();
    void applyMaintenanceCollectionBonus();
    bool isUpgradeUnlocked() const;
    void setScene(IFarmScene* scene) { scene_ = scene; }
    IFarmScene* getScene() const { return scene_; }

    int startProduction();
    void updateProduction();
    bool completeProduction();
    void animate();
    void drawGroundEffects();
    void draw(bool flag) override;
    void updateProgressBar();
    void setFastMode();
    void clearFastMode();

    bool getSiteFlag() const override { return site_; }
    void setPickId(bool enabled, uint32_t id) override;
    void collectPickCircles(std::vector<PickCircle>& out) override;

    // The scene's bar for this building (not owned; null detaches).
    void setProgressBar(tesk::GUI::ProgressBar* bar) { progressBar_ = bar; }
    const tesk::WString& getName() const { return name_; }
    bool isFast() const { return fast_; }
    int getLevel() const { return level_; }
    int getFarmSlot() const { return farmSlot_; }
    int getType() const { return type_; }
    // The code of the building as it stands: the site code or B + level.
    int getLevelCode() const { return site_ ? type_ : type_ - 1 + level_; }
    bool isWorking() const { return working_; }
    uint32_t getDuration() const { return duration_; }
    uint32_t getProductionStart() const { return productionStart_; }
    int getInput1() const { return input1_; }
    int getInput2() const { return input2_; }
    int getOutput() const { return output_; }
    int getInputCount(int uid) const { return uid >= 0 && uid < kCodes ? inputCount_[uid] : 0; }
    int getOutputCount(int uid) const { return uid >= 0 && uid < kCodes ? outputCount_[uid] : 0; }
    int getBatch() const { return batch_; }
    int getFee() const { return fee_; }
    int getWellCapacity() const { return wellCapacity_; }
    int getWellGiven() const { return wellGiven_; }
    bool isContinuous() const { return continuous_; }
    int getPendingDrops() const { return pendingDrops_; }
    bool isUpgradePending() const { return upgradePending_; }
    bool hasStudioBonus() const { return studioBonus_; }
    bool hasCookBonus() const { return cookBonus_; }
    bool hasMaintenanceBonus() const { return maintenanceBonus_; }
    float getAuraSize() const { return auraSize_; }
    const std::vector<InputBox>& getInputBoxes() const { return inputBoxes_; }
    tesk::MOModel* getBuyModel() const { return buyModel_.get(); }
    tesk::MOModel* getUpgradeModel() const { return upgradeModel_.get(); }
    tesk::MOModel* getBoxModel() const { return boxModel_.get(); }
    tesk::MOModel* getStorageTagModel() const { return storageTagModel_.get(); }

private:
    static constexpr int kCodes = 518;

    // The change itself, without the upgrade effect.
    void applyType(int uid, int level);
    // The profile holds this type and level now; the models swap at the upgrade's swap frame.
    void awaitSwap(int uid, int level);
    void loadTypeModel(int base, int level);
    void setRecipe(int base, int level);
    void startWork(bool restartSound);
    void stopWork();
    void drawStorageBoxes();
    void updateInputBoxes();
    void dropProduct();
    void runContinuousWell();
    void plantGrass();
    // The device's frame time (1 / frames per second): the models and their effects animate by
    // it, not by the world clock that a modal status stops.
    float frameSeconds() const;

    ProfileManager* profile_ = nullptr;
    tesk::WString name_;
    bool fast_ = false;
    int level_ = 1;
    int farmSlot_ = 0;
    int type_ = 0;
    bool site_ = false;
    bool placed_ = false;
    bool showGround_ = false;
    bool animatedThisFrame_ = false;
    bool studioBonus_ = false;
    bool cookBonus_ = false;
    bool maintenanceBonus_ = false;
    IFarmScene* scene_ = nullptr;
    bool working_ = false;
    uint32_t duration_ = 0;
    uint32_t productionStart_ = 0;
    int input1_ = 0;
    int input2_ = 0;
    int output_ = 0;
    std::array<int32_t, kCodes> outputCount_{};
    std::array<int32_t, kCodes> inputCount_{};
    int batch_ = 0;
    int fee_ = 0;
    int wellCapacity_ = 0;
    tesk::Texture* shadowTexture_ = nullptr;
    tesk::Texture* auraTexture_ = nullptr;
    float auraSize_ = 0.0f;
    tesk::GUI::ProgressBar* progressBar_ = nullptr;
    int pendingDrops_ = 0;
    int dropUid_ = 0;
    uint32_t lastDropTime_ = 0;
    std::unique_ptr<tesk::MOModel> boxModel_;
    std::unique_ptr<tesk::MOModel> storageTagModel_;
    std::unique_ptr<tesk::MOModel> buyModel_;
    std::unique_ptr<tesk::MOModel> upgradeModel_;
    bool upgradePending_ = false;
    int pendingLevel_ = 0;
    int pendingType_ = 0;
    int wellGiven_ = 0;
    bool continuous_ = false;
    uint32_t continuousTick_ = 0;
    std::vector<InputBox> inputBoxes_;
};

}  // namespace vek
