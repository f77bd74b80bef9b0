/*
 * Wraps an object factory under a name and runs it on request, while the Engine instance holds the
 * registry. Copies of a Template share one factory through a shared_ptr.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Template::Template(std::string name, Factory factory)
    : m_name(std::move(name)), m_factory(std::make_shared<const Factory>(std::move(factory))) {}

Template Template::Find(const std::string& name) {
    return Engine::Instance().FindTemplate(name);
}

void Template::Register(const std::string& name, Factory factory) {
    Engine::Instance().RegisterTemplate(name, std::move(factory));
}

GameObject* Template::Instantiate(Transform* parent) const {
    // Two cases are empty: a default Template has no factory pointer, and one built from an empty
    // std::function has a pointer to nothing callable.
    if (!m_factory || !*m_factory) {
        return nullptr;
    }
    Engine::AwakeDeferral deferral(Engine::Instance());
    return (*m_factory)(parent);
}

GameObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation,
                                  Transform* parent) const {
    if (!m_factory || !*m_factory) {
        return nullptr;
    }
    Engine::AwakeDeferral deferral(Engine::Instance());
    GameObject* root = (*m_factory)(parent);
    if (root != nullptr) {
        // Placed while the deferral is still in scope, so Awake calls see the final position and
        // rotation.
        root->GetTransform().SetPositionAndRotation(position, rotation);
    }
    return root;
}

} // namespace engine
