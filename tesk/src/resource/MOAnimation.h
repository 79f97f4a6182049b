#pragma once
// A named animation of a model: skeletal poses or per-vertex frames, played at a fixed frame
// rate. Owned by the content cache; models refer to animations by their own name.
#include <string>

#include "resource/IContent.h"

namespace tesk {

class ResourceData;

class MOAnimation : public IContent {
public:
    enum Type : int { kSkeletal = 1, kPervertex = 2 };

    explicit MOAnimation(int type) : type_(type) {}

    virtual bool LoadFromResource(ResourceData& record) = 0;
    // Writes the binary form; false (logged) when the file cannot be written.
    virtual bool SaveToFile(const std::string& path) = 0;
    virtual void FlipTexCoordV() = 0;

    const std::string& GetName() const { return animationName_; }
    void setAnimationName(const std::string& name) { animationName_ = name; }
    int getType() const { return type_; }
    int getFrameCount() const { return frameCount_; }
    int getFrameRate() const { return frameRate_; }
    float getFrameTime() const { return frameTime_; }
    float getTotalTime() const { return totalTime_; }
    bool getInterpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate) { interpolate_ = interpolate; }
    // Whether playback can use it: frames and a positive rate.
    bool isPlayable() const { return frameCount_ > 0 && frameRate_ > 0; }

    // Frame count and rate; the frame time and the total time follow from them.
    void setTiming(int frameCount, int frameRate);

protected:
    std::string animationName_;
    int type_;
    bool interpolate_ = true;
    int frameCount_ = 0;
    int frameRate_ = 0;
    float frameTime_ = 0.0f;
    float totalTime_ = 0.0f;
};

}  // namespace tesk
