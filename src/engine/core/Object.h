#pragma once

#include "engine/core/LifeTokens.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

// Base of scene objects and components: a name and a liveness flag that weak references
// (Ref<T>) read, so code may keep a reference to something that gets destroyed later.
class Object {
public:
    Object() : m_alive(std::allocate_shared<bool>(LifeTokenAllocator<bool>(), true)) {}
    virtual ~Object() { *m_alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<bool>& LifeToken() const { return m_alive; }

private:
    std::shared_ptr<bool> m_alive;
};

// A weak reference to an Object: reads as null once the object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object) {
        if (object != nullptr) {
            m_alive = object->LifeToken();
        }
    }

    T* Get() const { return (m_ptr != nullptr && m_alive && *m_alive) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace engine
