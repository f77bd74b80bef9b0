/*
 * Keeps an image's shape and its triangle list in step: the shape is Triangles exactly while a
 * list is held.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetShape(Shape shape) {
    if (shape == Shape::Triangles && m_triangles == nullptr) {
        shape = Shape::Rectangle; // no points to draw
    }
    if (shape != Shape::Triangles) {
        // Drops only this image's share; other images keep theirs.
        m_triangles.reset();
    }
    m_shape = shape;
}

void Image::SetTriangles(std::shared_ptr<const std::vector<Vector2>> points) {
    m_triangles = std::move(points);
    m_shape = m_triangles != nullptr ? Shape::Triangles : Shape::Rectangle;
}

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace engine
