#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scene;

// A scene object: a name, a layer, an active flag, a transform in the hierarchy and the
// components that give it behaviour. Scenes own their objects; use Destroy() to remove one.
class GameObject : public Object {
public:
    static constexpr int kLayerCount = 32;

    // Makes an object in the active scene, or as a child of `parent` (in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first object active in the hierarchy with this name, or at this path "a/b"; null if
    // none. Looks in the active scene, then in the objects kept across loads.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return *m_scene; }

    int Layer() const { return m_layer; }
    // Layers are 0 to 31; other values are ignored.
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return m_destroyRequested; }
    // Its destroy calls are running: it takes no more activations or re-parenting, and what
    // is added to it or put under it goes with it.
    bool IsBeingDestroyed() const { return m_destroying; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : m_components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr) {
                out.push_back(match);
            }
        }
    }

    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>(); own != nullptr) {
            return own;
        }
        for (const Transform* child : m_transform.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return;
        }
        GetComponents(out);
        for (const Transform* child : m_transform.Children()) {
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
        }
    }

    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* node = &m_transform; node != nullptr; node = node->Parent()) {
            if (T* found = node->GetGameObject().GetComponent<T>(); found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    GameObject(std::string name, Scene& scene);
    void AttachComponent(std::unique_ptr<Component> component);

    std::string m_name;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    Scene* m_scene;
    size_t m_sceneIndex = 0; // slot in m_scene's object list
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    bool m_destroying = false;
};

// Destroys the object (with its children and components) or the component at the end of the
// frame, or at the end of the first frame at least `delaySeconds` of game time later.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// Keeps the object's whole hierarchy across scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace engine
