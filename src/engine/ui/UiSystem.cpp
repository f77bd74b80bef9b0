/*
 * Keeps the list of canvases and turns polled mouse or touch state into press, drag and release
 * calls. A press raycasts the canvases from the top down, finds a handler at or above the hit
 * graphic and stores it in a pointer slot. Later moves and the release go to that stored handler
 * without another raycast. A slot is in use while its down flag is set, and the scratch vectors
 * are members so that raycasts can reuse their memory.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

namespace engine {

UiSystem::UiSystem() {
    m_canvases.reserve(32);
    m_sortScratch.reserve(32);
    m_graphicScratch.reserve(256);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice keeps its first position, which decides the order among equal sorting
    // orders.
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) {
        m_canvases.push_back(&canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), &canvas), m_canvases.end());
}

void UiSystem::CanvasesInDrawOrder(std::vector<Canvas*>& out) const {
    out = m_canvases;
    // Insertion sort: stable, and no temporary buffer.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* canvas = out[i];
        size_t j = i;
        // The strict comparison keeps equal canvases in enabling order: A, B, C with orders 1, 0,
        // 1 become B, A, C.
        for (; j > 0 && out[j - 1]->sortingOrder > canvas->sortingOrder; --j) {
            out[j] = out[j - 1];
        }
        out[j] = canvas;
    }
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
    CanvasesInDrawOrder(m_sortScratch);
    // Walks the drawing order backwards, so the canvas drawn last gets the first chance at the
    // point.
    for (auto it = m_sortScratch.rbegin(); it != m_sortScratch.rend(); ++it) {
        const auto* raycaster = (*it)->GetComponent<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->IsActiveAndEnabled()) {
            continue;
        }
        if (Graphic* hit = raycaster->Raycast(screenPoint, m_graphicScratch); hit != nullptr) {
            return hit;
        }
    }
    return nullptr;
}

Component* UiSystem::FindHandler(Graphic& graphic) {
    for (Transform* node = &graphic.GetTransform(); node != nullptr; node = node->Parent()) {
        for (const auto& component : node->GetGameObject().Components()) {
            // A disabled handler is passed over and the search goes on, first among its sibling
            // components and then up the ancestors.
            if (dynamic_cast<PointerHandler*>(component.get()) != nullptr &&
                component->IsActiveAndEnabled()) {
                return component.get();
            }
        }
    }
    return nullptr;
}

void UiSystem::BeforeUpdate(float /*deltaTime*/) {
    RoutePointers();
}

void UiSystem::RoutePointers() {
    const uint64_t frame = Time::FrameCount();
    if (Platform::Instance().Kind() == PlatformKind::TouchDevice) {
        RouteTouches(frame);
    } else {
        RouteMouse();
    }
}

void UiSystem::RouteMouse() {
    const Vector2 position(Input::MousePosition());
    Pointer* pointer = Find(PointerEventData::kMousePointerId);
    if (Input::GetMouseButtonDown(0)) {
        // A press that is still tracked is ended first, so its handler gets OnPointerUp before the
        // next OnPointerDown.
        if (pointer != nullptr) {
            Release(*pointer, position);
        }
        Press(PointerEventData::kMousePointerId, position);
        // Looked up again because Press fills a slot without returning it, and takes none when all
        // are in use.
        pointer = Find(PointerEventData::kMousePointerId);
    }
    if (pointer == nullptr) {
        return;
    }
    Move(*pointer, position);
    // Testing the held state too ends the press even if no button-up was reported. Coming after
    // Move, it lets the last movement arrive as a drag before the release.
    if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
        Release(*pointer, position);
    }
}

void UiSystem::RouteTouches(uint64_t frame) {
    for (const Touch& touch : Platform::Instance().GetInput().Touches()) {
        Pointer* pointer = Find(touch.fingerId);
        if (touch.phase == TouchPhase::Began && pointer == nullptr) {
            Press(touch.fingerId, touch.position);
            pointer = Find(touch.fingerId);
        }
        if (pointer == nullptr) {
            continue; // a finger first seen mid-touch has no press to follow
        }
        // Marks the finger as present this frame; the sweep after this loop releases pressed slots
        // without the mark.
        pointer->seenFrame = frame;
        Move(*pointer, touch.position);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Release(*pointer, touch.position);
        }
    }
    // A finger that vanished without an end still releases what it pressed.
    for (Pointer& pointer : m_pointers) {
        if (pointer.down && pointer.seenFrame != frame) {
            Release(pointer, pointer.position);
        }
    }
}

// Free slots keep their old id, so the down flag has to be tested as well.
UiSystem::Pointer* UiSystem::Find(int id) {
    for (Pointer& pointer : m_pointers) {
        if (pointer.down && pointer.id == id) {
            return &pointer;
        }
    }
    return nullptr;
}

PointerEventData UiSystem::EventFor(const Pointer& pointer, Vector2 delta) const {
    PointerEventData event;
    event.pointerId = pointer.id;
    event.position = pointer.position;
    event.pressPosition = pointer.pressPosition;
    event.delta = delta;
    return event;
}

void UiSystem::Press(int id, Vector2 position) {
    Graphic* hit = Raycast(position);
    // A press that hits no handler still takes a slot with a null one. Dragging it onto a control
    // later therefore does not start a press there.
    Component* handler = hit != nullptr ? FindHandler(*hit) : nullptr;
    auto slot = std::find_if(m_pointers.begin(), m_pointers.end(),
                             [](const Pointer& p) { return !p.down; });
    if (slot == m_pointers.end()) {
        return; // more pointers than the UI follows
    }
    Pointer& pointer = *slot;
    pointer.down = true;
    pointer.id = id;
    pointer.position = position;
    pointer.pressPosition = position;
    pointer.handler = handler;
    pointer.seenFrame = Time::FrameCount();
    if (handler != nullptr) {
        // The cast goes sideways from Component to PointerHandler and cannot give null here,
        // because FindHandler returns a component only after the same cast succeeded.
        dynamic_cast<PointerHandler*>(handler)->OnPointerDown(EventFor(pointer, Vector2(0.0f)));
    }
}

void UiSystem::Move(Pointer& pointer, Vector2 position) {
    const Vector2 delta = position - pointer.position;
    // A pointer that rests in place sends no OnDrag.
    if (delta == Vector2(0.0f)) {
        return;
    }
    pointer.position = position;
    if (Component* handler = pointer.handler.Get(); handler != nullptr) {
        dynamic_cast<PointerHandler*>(handler)->OnDrag(EventFor(pointer, delta));
    }
}

void UiSystem::Release(Pointer& pointer, Vector2 position) {
    pointer.position = position;
    // The slot is freed before the callback, so Find no longer returns this pointer while
    // OnPointerUp runs. Its id and positions stay in place for EventFor to read.
    pointer.down = false;
    if (Component* handler = pointer.handler.Get(); handler != nullptr) {
        pointer.handler = nullptr;
        dynamic_cast<PointerHandler*>(handler)->OnPointerUp(EventFor(pointer, Vector2(0.0f)));
    }
}

} // namespace engine
