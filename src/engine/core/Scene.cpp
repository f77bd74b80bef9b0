/*
 * Keeps a scene's objects in the order they were added, with each object storing its own index.
 * Take moves one out and leaves a null slot, so the other indexes hold until Compact closes the
 * gaps; counts and searches skip the nulls.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <cassert>

namespace engine {

Scene::~Scene() = default;

void Scene::Add(std::unique_ptr<GameObject> object) {
    object->m_sceneIndex = m_objects.size();
    m_objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    auto& slot = m_objects[object.m_sceneIndex];
    assert(slot.get() == &object && "object is not in this scene");
    return std::move(slot);
}

void Scene::Compact() {
    size_t kept = 0;
    for (auto& object : m_objects) {
        // Survivors move down in order: [A, null, C] becomes [A, C], and C's index goes from 2 to
        // 1. Without a gap before it, an object moves onto itself, which leaves a unique_ptr
        // unchanged.
        if (object != nullptr) {
            object->m_sceneIndex = kept;
            m_objects[kept++] = std::move(object);
        }
    }
    m_objects.resize(kept);
}

size_t Scene::ObjectCount() const {
    size_t count = 0;
    for (const auto& object : m_objects) {
        count += object != nullptr ? 1 : 0;
    }
    return count;
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : m_objects) {
        if (object != nullptr && object->GetTransform().Parent() == nullptr) {
            out.push_back(object.get());
        }
    }
}

GameObject* Scene::FindActive(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& object : m_objects) {
        if (object == nullptr || !object->ActiveInHierarchy() || object->Name() != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return object.get();
        }
        // For "a/b/c" the rest, "b/c", is looked up below this "a"; if that fails, the loop tries
        // the next active "a".
        Transform* found = object->GetTransform().Find(nameOrPath.substr(slash + 1));
        if (found != nullptr && found->GetGameObject().ActiveInHierarchy()) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

} // namespace engine
