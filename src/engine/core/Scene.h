#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// The objects of one loaded scene (or of the persistent scene that survives loads).
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    size_t ObjectCount() const;
    void GetRootObjects(std::vector<GameObject*>& out) const;
    // The first object active in the hierarchy with this name, or at the path "a/b".
    GameObject* FindActive(std::string_view nameOrPath) const;

private:
    friend class Engine;

    // Each object knows its slot, so removing one never searches the scene.
    void Add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Take(GameObject& object); // leaves a null slot
    void Compact();                                       // drops the null slots

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects; // creation order; null while compacting
};

} // namespace engine
