#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;

// The engine's UI bookkeeping: the enabled canvases, and the routing of pointer input to the
// UI. A desktop routes the mouse's left button, a touch device its fingers
// (Platform::Kind()). Routing runs once per frame before the Update calls, so a press and the
// drags of a frame reach their handlers before any Update of that frame reads a control.
class UiSystem : public EngineSystem {
public:
    static constexpr int kMaxPointers = 16;

    UiSystem();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The enabled canvases in drawing order: ascending sorting order, then enabling order.
    void CanvasesInDrawOrder(std::vector<Canvas*>& out) const;

    void BeforeUpdate(float deltaTime) override;
    // Menus shown over a paused game take pointers too.
    bool RunsWhilePaused() const override { return true; }
    // The top-most raycast target under `screenPoint` over every canvas with an enabled
    // raycaster, or null.
    Graphic* Raycast(Vector2 screenPoint);
    // The pointer handler that a press on `graphic` reaches, or null.
    static Component* FindHandler(Graphic& graphic);

private:
    struct Pointer {
        bool down = false;
        int id = 0;
        Vector2 position{0.0f};
        Vector2 pressPosition{0.0f};
        Ref<Component> handler;
        uint64_t seenFrame = 0;
    };

    void RoutePointers();
    void RouteMouse();
    void RouteTouches(uint64_t frame);
    Pointer* Find(int id);
    void Press(int id, Vector2 position);
    void Move(Pointer& pointer, Vector2 position);
    void Release(Pointer& pointer, Vector2 position);
    PointerEventData EventFor(const Pointer& pointer, Vector2 delta) const;

    std::vector<Canvas*> m_canvases; // enabling order
    std::vector<Canvas*> m_sortScratch;
    std::vector<Graphic*> m_graphicScratch;
    std::array<Pointer, kMaxPointers> m_pointers{};
};

} // namespace engine
