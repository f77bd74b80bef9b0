#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Renderer;
class Transform;
} // namespace engine

namespace Skater {

// The leader's crown: sits on the leading skater's head and glides over to the next leader's
// head when the lead changes. It follows late in the frame, after the skaters have moved. It
// shows only once it has reached its first head: its glide there from where the scene put it
// is not seen.
class Crown : public engine::Component {
public:
    // Makes `headTr` the crown's head and starts the glide there from wherever the crown is; an
    // unfinished glide ends. Null leaves the crown where it is.
    void SetFollowingHeadTr(engine::Transform* headTr);
    // The head the crown sits on or glides to; null before the first leader or once the head's
    // skater is gone.
    engine::Transform* GetFollowingHeadTr() const;
    // The share of the remaining way to the head closed each frame: 0 right after a change,
    // 1 (or a little more) once arrived.
    float Coef() const { return m_coef; }

    bool IsShown() const { return m_shown; }

    void Start() override;
    void LateUpdate() override;

    // Units per second that time the glide (per scene).
    float m_followingMaxSpeed = 10.0f;

private:
    engine::Routine CoMoveCoef(engine::Transform* newTr);

    // The head belongs to a skater that may be destroyed during play: held weakly.
    engine::Ref<engine::GameObject> m_followingHeadTr;
    float m_coef = 1.0f;
    std::vector<engine::Renderer*> m_renderers; // the crown's own parts
    bool m_shown = true;
    bool m_crowned = false; // it has reached a head once
};

} // namespace Skater
