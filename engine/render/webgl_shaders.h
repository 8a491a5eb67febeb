// The browser renderer's one program (webgl_renderer.cpp), in a file of its own: the page's
// build (app/web/make_page.mjs) reads its two sources and its attributes from here, so that
// the page compiles and links it while the game's code downloads and hands it to the
// renderer.
#pragma once

namespace engine::webgl_shaders {

inline constexpr const char* vertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
}
)";

inline constexpr const char* fragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// The vertex attributes, bound to the slots 0, 1 and 2 in this order.
inline constexpr const char* attributes[] = {"a_position", "a_color", "a_uv"};

}  // namespace engine::webgl_shaders
