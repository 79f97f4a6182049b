/*
 * Creates models for the content manager, deletes them and takes what they loaded out of the
 * manager again. A model is returned even if reading it failed, so the caller gets an object to
 * hand back to release() later. unloadDependencies() walks the model's meshes and therefore has to
 * run while the model still exists.
 */
#include "resource/ModelLoader.h"

#include <memory>

#include "core/Log.h"
#include "resource/AnimationLoader.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MaterialLoader.h"

namespace tesk {

IContent* ModelLoader::load(ResourceData& record, const LoadOptions& /*options*/) {
    auto* model = new MOModel();
    model->loadFromResource(record, services_);
    // Set after loading, so that each model starts unmoved and at its natural size whatever the
    // reading left in these fields.
    model->transform.setIdentity();
    model->scale = Vector3f(1.0f, 1.0f, 1.0f);
    return model;
}

void ModelLoader::release(IContent* object) {
    auto* model = static_cast<MOModel*>(object);
    // An instance is reported and left alive. A null pointer passes on to delete, which ignores
    // it.
    if (model && model->isInstance()) {
        Log::error("Instance deletion attemption");
        return;
    }
    delete model;
}

void ModelLoader::unloadDependencies(IContent& object, ContentManager& manager) {
    auto& model = static_cast<MOModel&>(object);
    for (int index = 0; index < model.getMeshCount(); ++index) {
        MOMaterial* material = model.getWrappedMeshAt(index)->getMaterial();
        // The name alone isn't enough: the manager must hold this very object under it. A material
        // that came from elsewhere is left alone.
        if (!material || manager.getObject(ContentType::Material, material->getName()) != material) {
            continue;
        }
        // The textures are fetched before the material is removed, because it may no longer exist
        // afterwards.
        IContent* textures[3] = {material->getTexture("diffuse"), material->getTexture("normal"),
                                 material->getTexture("specular")};
        manager.removeObject(ContentType::Material, material);
        for (IContent* texture : textures) {
            if (texture) {
                manager.removeObject(ContentType::Texture2D, texture);
            }
        }
        for (const auto& [name, animation] : model.getAnimations()) {
            if (manager.getObject(ContentType::Animation, animation->getName()) == animation) {
                manager.removeObject(ContentType::Animation, animation);
            }
        }
    }
}

void ModelLoader::registerAll(ContentManager& manager, Renderer* renderer) {
    // The model and material loaders each keep a copy of these pointers, so the manager and
    // renderer must outlive them.
    const ModelServices services{&manager, renderer};
    manager.registerLoader(ContentType::Model, std::make_shared<ModelLoader>(services));
    manager.registerLoader(ContentType::Animation, std::make_shared<AnimationLoader>());
    manager.registerLoader(ContentType::Material, std::make_shared<MaterialLoader>(services));
}

}  // namespace tesk
