#pragma once

#include "engine/core/MathTypes.h"

#include <algorithm>
#include <vector>

namespace engine {

// Keys of one animated value, linearly interpolated; before the first key it holds the first
// value, after the last key the last value.
template <class T> class KeyedCurve {
public:
    bool Empty() const { return m_times.empty(); }
    size_t KeyCount() const { return m_times.size(); }
    float KeyTime(size_t index) const { return m_times[index]; }
    const T& KeyValue(size_t index) const { return m_values[index]; }

    // Keeps the keys in time order; a key at the time of an existing one replaces it.
    void AddKey(float time, const T& value) {
        const auto at = std::lower_bound(m_times.begin(), m_times.end(), time);
        const auto index = at - m_times.begin();
        if (at != m_times.end() && *at == time) {
            m_values[index] = value;
            return;
        }
        m_times.insert(at, time);
        m_values.insert(m_values.begin() + index, value);
    }

    T Evaluate(float time) const {
        if (m_times.empty()) {
            return T{};
        }
        if (time <= m_times.front()) {
            return m_values.front();
        }
        if (time >= m_times.back()) {
            return m_values.back();
        }
        const auto next = std::upper_bound(m_times.begin(), m_times.end(), time);
        const size_t i = static_cast<size_t>(next - m_times.begin());
        const float t0 = m_times[i - 1];
        const float f = (time - t0) / (m_times[i] - t0);
        return m_values[i - 1] + (m_values[i] - m_values[i - 1]) * f;
    }

private:
    std::vector<float> m_times;
    std::vector<T> m_values;
};

using FloatCurve = KeyedCurve<float>;
using Vector3Curve = KeyedCurve<Vector3>;

} // namespace engine
