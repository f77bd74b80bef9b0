/*
 * Turns two GLSL sources into a linked program: Build compiles each stage, links them and reports
 * a failure through its return value and the error text. A failed stage or link deletes the
 * shaders and program made on the way, and a failed link puts m_id back to 0. A current GL context
 * is needed from Build through destruction.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine::gl {

namespace {

GLuint Compile(GLenum type, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The explicit length is needed because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint size = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
        // One byte extra keeps the text terminated even when the driver reports a log length of 0.
        std::vector<char> log(static_cast<size_t>(size) + 1, '\0');
        glGetShaderInfoLog(shader, size, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_id != 0) {
        glDeleteProgram(m_id);
    }
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // Attached shaders are only marked for deletion here; GL frees them when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint size = 0;
        glGetProgramiv(m_id, GL_INFO_LOG_LENGTH, &size);
        std::vector<char> log(static_cast<size_t>(size) + 1, '\0');
        glGetProgramInfoLog(m_id, size, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(m_id);
        m_id = 0;
        return false;
    }
    return true;
}

} // namespace engine::gl
