#pragma once

#include "engine/core/MathTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A named factory that builds an object tree with the designers' values. Awake calls of the
// built components run after the whole tree is built, so they see every value set.
class Template {
public:
    using Factory = std::function<GameObject*(Transform* parent)>;

    Template() = default;
    Template(std::string name, Factory factory);

    // The template registered under `name`; an empty template when there is none.
    static Template Find(const std::string& name);
    static void Register(const std::string& name, Factory factory);

    const std::string& Name() const { return m_name; }
    bool IsSet() const { return m_factory != nullptr; }

    // Builds one tree, as a child of `parent` when given; null for an empty template.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;

private:
    std::string m_name;
    std::shared_ptr<const Factory> m_factory;
};

} // namespace engine
