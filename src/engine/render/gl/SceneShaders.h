#pragma once

#include <string>

namespace engine::gl {

// GLSL sources of the scene passes. The lit and sky programs share the sky gradient, so a
// surface fogged into the sky meets it without a seam.
std::string LitVertexShader();
std::string LitFragmentShader();
std::string DepthVertexShader();
std::string DepthFragmentShader();
std::string SkyVertexShader();
std::string SkyFragmentShader();

} // namespace engine::gl
