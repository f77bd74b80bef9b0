/*
 * Maps event names to small integer ids and ids to the handlers registered for them, in one table
 * shared by the whole process. Add and Resolve both create a slot for a name not seen before, so
 * clips and classes may come in either order. Dispatch then goes from id to slot and offers each
 * component of the target to that slot's handlers. Slots are never removed, so an id stays good
 * once given out.
 */
#include "engine/animation/AnimationEvents.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <map>
#include <vector>

namespace engine {
namespace {

struct Handler {
    std::type_index type;
    std::function<bool(Component&, float)> invoke;
};

struct EventSlot {
    std::string name;
    std::vector<Handler> handlers;
};

// Process-wide: handlers belong to classes, not to engines or scenes.
struct Registry {
    std::map<std::string, int, std::less<>> ids;
    std::vector<EventSlot> slots;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

int AnimationEvents::Resolve(std::string_view name) {
    Registry& registry = TheRegistry();
    if (const auto found = registry.ids.find(name); found != registry.ids.end()) {
        return found->second;
    }
    // The id is the new slot's index, so it is taken before the push.
    const int id = static_cast<int>(registry.slots.size());
    registry.slots.push_back(EventSlot{std::string(name), {}});
    registry.ids.emplace(std::string(name), id);
    return id;
}

const std::string& AnimationEvents::Name(int id) {
    // An id outside the table throws std::out_of_range. The reference may dangle once a new name
    // is resolved, as that can move the slots.
    return TheRegistry().slots.at(id).name;
}

bool AnimationEvents::HasHandlers(int id) {
    const Registry& registry = TheRegistry();
    return id >= 0 && id < static_cast<int>(registry.slots.size()) &&
           !registry.slots[id].handlers.empty();
}

void AnimationEvents::Add(std::string_view name, std::type_index type, Invoker invoker) {
    const int id = Resolve(name);
    auto& handlers = TheRegistry().slots[id].handlers;
    for (Handler& handler : handlers) {
        if (handler.type == type) {
            handler.invoke = std::move(invoker);
            return;
        }
    }
    handlers.push_back(Handler{type, std::move(invoker)});
}

bool AnimationEvents::Dispatch(int id, GameObject& target, float argument) {
    Registry& registry = TheRegistry();
    if (id < 0 || id >= static_cast<int>(registry.slots.size())) {
        return false;
    }
    bool handled = false;
    // Index loops that re-read the containers: a handler may add components, or register
    // names and handlers (which may move the slots).
    const auto& components = target.Components();
    for (size_t c = 0; c < components.size(); ++c) {
        Component& component = *components[c];
        for (size_t h = 0; h < registry.slots[id].handlers.size(); ++h) {
            if (registry.slots[id].handlers[h].invoke(component, argument)) {
                handled = true;
                // The first handler to accept a component ends its search, so where a base and a
                // derived class both registered, the earlier registration wins.
                break;
            }
        }
    }
    return handled;
}

} // namespace engine
