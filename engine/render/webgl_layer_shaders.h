// The browser renderer's second program: a layer copied back onto the screen. Each pixel
// takes the texel at its own place (gl_FragCoord), so nothing is interpolated: on a phone's
// GPU a medium-precision texture coordinate is off by up to a few tenths of a texel over a
// 1600-row layer. Kept apart from webgl_shaders.h, which the page's build reads.
#pragma once

namespace engine::webgl_layer_shaders {

inline constexpr const char* vertex = R"(
attribute vec2 a_position;
uniform vec2 u_scale;
uniform vec2 u_offset;
void main() {
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
}
)";

inline constexpr const char* fragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_layer;
uniform vec2 u_texel;
void main() {
    gl_FragColor = texture2D(u_layer, gl_FragCoord.xy * u_texel);
}
)";

}  // namespace engine::webgl_layer_shaders
