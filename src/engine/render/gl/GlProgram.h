#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/gl/GlApi.h"

#include <string>
#include <string_view>

namespace engine::gl {

// A linked vertex + fragment shader program.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` holds the driver's log.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void Use() const { glUseProgram(m_id); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_id, name); }
    GLuint Id() const { return m_id; }

private:
    GLuint m_id = 0;
};

// Uniform setters that read like the values they set.
inline void SetUniform(GLint location, const Matrix4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
}
inline void SetUniform(GLint location, const Vector2& v) {
    glUniform2f(location, v.x, v.y);
}
inline void SetUniform(GLint location, const Vector3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}
inline void SetUniform(GLint location, const Vector4& v) {
    glUniform4f(location, v.x, v.y, v.z, v.w);
}
inline void SetUniform(GLint location, float f) {
    glUniform1f(location, f);
}
inline void SetUniform(GLint location, int i) {
    glUniform1i(location, i);
}

} // namespace engine::gl
