#pragma once

// The OpenGL entry points: libepoxy's loader for the desktop's OpenGL 3.3 core profile, and
// emscripten's OpenGL ES 3.0 headers (the browser's WebGL 2) on the web. The renderer keeps to
// the calls both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The first lines of every shader: the GLSL version and, for GLSL ES, the precisions that
// OpenGL ES leaves without a default in fragment shaders.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kGlslPrelude = "#version 300 es\n"
                                            "precision highp float;\n"
                                            "precision highp int;\n"
                                            "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
#endif

} // namespace engine::gl
