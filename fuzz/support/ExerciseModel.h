// What the model fuzz programs do with a model that loads: measure it, instance it and skin
// it with its own skeleton, which must stay within its arrays.
#pragma once

#include <cstdint>
#include <string>

#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ResourceData.h"

inline void exerciseModel(const char* path, const uint8_t* data, size_t size) {
    tesk::ResourceData record(path, std::string(reinterpret_cast<const char*>(data), size));
    tesk::MOModel model;
    if (!model.loadFromResource(record)) {
        return;
    }
    model.getMaxSize();
    auto instance = model.createInstance();
    for (int index = 0; index < model.getMeshCount(); ++index) {
        if (tesk::MOMesh* mesh = model.getWrappedMeshAt(index)->getMesh();
            mesh && model.getAnimatedSkeleton()) {
            mesh->skin(*model.getAnimatedSkeleton());
        }
    }
    for (tesk::MOTag* tag : model.getTagsByPrefix("")) {
        tesk::Matrix4f matrix;
        tag->getMatrix(matrix);
    }
}
