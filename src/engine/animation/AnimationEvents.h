#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class Component;
class GameObject;

// The handlers that clip events call, by name. A component class registers its member
// functions once (`AnimationEvents::Register<CharaSkater>("AnimEvent_JumpUp",
// &CharaSkater::AnimEvent_JumpUp)`); clips resolve their event names to ids when they are
// built, so firing an event never compares strings.
class AnimationEvents {
public:
    template <class T> static void Register(std::string_view name, void (T::*handler)()) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(name, typeid(T), [handler](Component& component, float) {
            if (T* target = dynamic_cast<T*>(&component); target != nullptr) {
                (target->*handler)();
                return true;
            }
            return false;
        });
    }

    template <class T> static void Register(std::string_view name, void (T::*handler)(float)) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(name, typeid(T), [handler](Component& component, float argument) {
            if (T* target = dynamic_cast<T*>(&component); target != nullptr) {
                (target->*handler)(argument);
                return true;
            }
            return false;
        });
    }

    // The id of an event name; the same name always gets the same id, registered or not yet.
    static int Resolve(std::string_view name);
    static const std::string& Name(int id);
    static bool HasHandlers(int id);

    // Calls the handler of event `id` on every component of `target` whose class registered
    // it (once per component). Returns whether any component took the call.
    static bool Dispatch(int id, GameObject& target, float argument);

private:
    using Invoker = std::function<bool(Component&, float)>;
    // A class that registers a name again replaces its earlier handler.
    static void Add(std::string_view name, std::type_index type, Invoker invoker);
};

} // namespace engine
