#include "engine/render/webgl_renderer.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdio>

#include "engine/render/webgl_layer_shaders.h"
#include "engine/render/webgl_shaders.h"

// Defined by engine/platform/web_library.js: a picture the page holds, decoded by the
// browser, into the texture bound now (and let go); or only let go. The program the page
// linked, once (0: none).
extern "C" {
int orbelune_web_upload_held(int held);
void orbelune_web_release_held(int held);
int orbelune_web_take_program();
}

namespace engine {

namespace {

// The attributes' slots, in the order of webgl_shaders::attributes.
constexpr GLuint position_slot = 0, color_slot = 1, uv_slot = 2;

// Returns 0 after logging when the source doesn't compile; GL gives no valid shader that name.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "orbelune: WebGL shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The attributes named are bound to the slots 0, 1, 2 ... in their order.
GLuint link(const char* vertex, const char* fragment, std::span<const char* const> attributes) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    GLuint slot = 0;
    for (const char* name : attributes)
        glBindAttribLocation(program, slot++, name);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "orbelune: WebGL program did not link\n");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint link_program() {
    // The page compiled and linked it from the same sources while the code downloaded
    // (page.js): asked for their status here, shaders compiled only now would hold the start
    // until the GPU process is done with them. One the page could not link is made here.
    if (const auto early = GLuint(orbelune_web_take_program())) {
        GLint ok = 0;
        glGetProgramiv(early, GL_LINK_STATUS, &ok);
        if (ok)
            return early;
        glDeleteProgram(early);
    }
    return link(webgl_shaders::vertex, webgl_shaders::fragment, webgl_shaders::attributes);
}

// Pictures of any size (WebGL 1 has no mipmaps or repeat for them), smoothed when scaled.
// The first frame's pictures, uploaded by the page before the renderer exists
// (uploadEarly in web_runtime_files.js), are given the same four settings there.
GLuint bound_new_texture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint new_texture(int width, int height, const uint8_t* rgba) {
    const GLuint t = bound_new_texture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

// A framebuffer drawing into `texture`; 0 where the context cannot draw into it.
GLuint framebuffer_for(GLuint texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

}  // namespace

WebGLRenderer::WebGLRenderer(bool screen_keeps_pixels) : keeps_pixels_(screen_keeps_pixels) {
    program_ = link_program();
    if (!program_)
        return;
    glUseProgram(program_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
    scale_uniform_ = glGetUniformLocation(program_, "u_scale");
    offset_uniform_ = glGetUniformLocation(program_, "u_offset");
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    // The vertex buffer must be bound before the glVertexAttribPointer calls, since each of them
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(position_slot);
    glEnableVertexAttribArray(color_slot);
    glEnableVertexAttribArray(uv_slot);
    glVertexAttribPointer(position_slot, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(color_slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(uv_slot, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    const uint8_t white[4] = {255, 255, 255, 255};
    // Stands in for the picture when draw_triangles gets an id with no texture: multiplying by
    // white leaves the vertex colour as it is.
    white_ = new_texture(1, 1, white);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    bind_target();
}

WebGLRenderer::~WebGLRenderer() {
    for (const Texture& t : textures_) {
        if (t.framebuffer)
            glDeleteFramebuffers(1, &t.framebuffer);
        if (t.gl_texture)
            glDeleteTextures(1, &t.gl_texture);
    }
    if (white_)
        glDeleteTextures(1, &white_);
    if (vertex_buffer_)
        glDeleteBuffers(1, &vertex_buffer_);
    if (index_buffer_)
        glDeleteBuffers(1, &index_buffer_);
    if (program_)
        glDeleteProgram(program_);
    if (copy_program_)
        glDeleteProgram(copy_program_);
}

void WebGLRenderer::context_lost() {
    textures_.clear();
    program_ = copy_program_ = 0;
    vertex_buffer_ = index_buffer_ = 0;
    white_ = 0;
    target_ = screen_target;
}

// Sizes are kept at 1 or more because bind_target() divides by them. While another target is
// bound, the new size waits until set_target() returns to the screen.
void WebGLRenderer::set_screen_size(int width, int height) {
    screen_w_ = width > 0 ? width : 1;
    screen_h_ = height > 0 ? height : 1;
    if (target_ == screen_target)
        bind_target();
}

// A slot whose gl_texture is 0 is free, so ids of destroyed textures give null like those out of
// range.
const WebGLRenderer::Texture* WebGLRenderer::find(TextureId id) const {
    return id > 0 && id <= textures_.size() && textures_[id - 1].gl_texture ? &textures_[id - 1]
                                                                            : nullptr;
}

// Reuses the first free slot before growing. Growing can move the entries, so a pointer from
// find() must not be held across this call.
TextureId WebGLRenderer::keep(const Texture& texture) {
    for (size_t i = 0; i < textures_.size(); ++i)
        if (!textures_[i].gl_texture) {
            textures_[i] = texture;
            return TextureId(i + 1);
        }
    textures_.push_back(texture);
    return TextureId(textures_.size());
}

bool WebGLRenderer::fits(int width, int height) const {
    return program_ && width > 0 && height > 0 && width <= max_texture_size_ &&
           height <= max_texture_size_;
}

// The size is checked against the context's limit beforehand rather than with glGetError
// afterwards: in a browser every glGetError waits for the GPU process, a few ms a picture.
TextureId WebGLRenderer::create_texture(int width, int height, const uint8_t* rgba) {
    if (!fits(width, height))
        return no_texture;
    std::vector<uint8_t> clear_pixels;
    if (!rgba) {
        clear_pixels.assign(size_t(width) * size_t(height) * 4, 0);
        rgba = clear_pixels.data();
    }
    // The framebuffer of 0 marks a plain picture, which set_target() won't draw into.
    return keep({new_texture(width, height, rgba), 0, width, height});
}

TextureId WebGLRenderer::create_held_texture(int width, int height, int held) {
    if (!fits(width, height)) {
        orbelune_web_release_held(held);
        return no_texture;
    }
    GLuint t = bound_new_texture();
    if (!orbelune_web_upload_held(held)) {
        glDeleteTextures(1, &t);
        return no_texture;
    }
    return keep({t, 0, width, height});
}

TextureId WebGLRenderer::create_target(int width, int height) {
    return make_target(width, height, false);
}

TextureId WebGLRenderer::make_target(int width, int height, bool layer) {
    if (!fits(width, height))
        return no_texture;
    Texture t{new_texture(width, height, nullptr), 0, width, height, layer};
    if (layer) {
        // Copied texel for pixel: never filtered.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    t.framebuffer = framebuffer_for(t.gl_texture);
    if (!t.framebuffer) {
        glDeleteTextures(1, &t.gl_texture);
        bind_target();
        return no_texture;
    }
    const TextureId id = keep(t);
    bind_target();
    return id;
}

// The copy's program is made with the first layer, not at the start: a page that never
// shows a layer's screen never waits for it.
TextureId WebGLRenderer::create_layer(int width, int height) {
    if (!keeps_layers() || !fits(width, height))
        return no_texture;
    // Its link status is asked for at once: one wait for the GPU process, when a layer is
    // first wanted.
    if (!copy_program_ && !copy_failed_) {
        constexpr const char* attributes[] = {"a_position"};
        copy_program_ =
            link(webgl_layer_shaders::vertex, webgl_layer_shaders::fragment, attributes);
        copy_failed_ = copy_program_ == 0;
        if (copy_program_) {
            glUseProgram(copy_program_);
            copy_scale_ = glGetUniformLocation(copy_program_, "u_scale");
            copy_offset_ = glGetUniformLocation(copy_program_, "u_offset");
            copy_texel_ = glGetUniformLocation(copy_program_, "u_texel");
            glUniform1i(glGetUniformLocation(copy_program_, "u_layer"), 0);
            glUseProgram(program_);
        }
    }
    return copy_program_ ? make_target(width, height, true) : no_texture;
}

bool WebGLRenderer::copy_layer(TextureId id, const PixelRect& rect) {
    const Texture* layer = find(id);
    int w = 0, h = 0;
    target_size(&w, &h);
    if (!layer || !layer->layer || id == target_ || layer->width != w || layer->height != h ||
        !copy_program_ || rect.width <= 0 || rect.height <= 0)
        return false;
    glUseProgram(copy_program_);
    // Target pixels to clip space, rows down from the top, as the screen is drawn.
    glUniform2f(copy_scale_, 2.0f / float(w), -2.0f / float(h));
    glUniform2f(copy_offset_, -1.0f, 1.0f);
    glUniform2f(copy_texel_, 1.0f / float(w), 1.0f / float(h));
    glBindTexture(GL_TEXTURE_2D, layer->gl_texture);
    glDisable(GL_BLEND);
    const auto x0 = float(rect.x), y0 = float(rect.y);
    const float x1 = x0 + float(rect.width), y1 = y0 + float(rect.height);
    const Vertex corners[4] = {
        {x0, y0, {}, 0, 0}, {x1, y0, {}, 0, 0}, {x1, y1, {}, 0, 0}, {x0, y1, {}, 0, 0}};
    indices16_.assign({0, 1, 2, 0, 2, 3});
    draw_indexed(corners);
    glUseProgram(program_);
    return true;
}

void WebGLRenderer::destroy_texture(TextureId id) {
    const Texture* t = find(id);
    if (!t)
        return;
    // Leaves the target before its framebuffer goes, so that viewport, uniforms and scissor match
    // the screen again.
    if (target_ == id) {
        target_ = screen_target;
        bind_target();
    }
    Texture& slot = textures_[id - 1];
    if (slot.framebuffer)
        glDeleteFramebuffers(1, &slot.framebuffer);
    glDeleteTextures(1, &slot.gl_texture);
    // Zeroing the entry is what marks the slot free for keep().
    slot = {};
}

void WebGLRenderer::set_target(TextureId target) {
    const Texture* t = find(target);
    // An unknown id, or a picture without a framebuffer, selects the screen.
    target_ = t && t->framebuffer ? target : screen_target;
    bind_target();
}

// Targets are drawn upside down (their first row is the picture's top row, as in a picture
// texture), so that drawing one is the same as drawing any picture. Layers are drawn as the
// screen is: where a triangle's edge falls on a pixel centre, the same pixel takes it.
void WebGLRenderer::bind_target() {
    const Texture* t = find(target_);
    glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : 0);
    int w = 0, h = 0;
    target_size(&w, &h);
    glViewport(0, 0, w, h);
    if (program_) {
        glUseProgram(program_);
        const float flip = t && !t->layer ? 1.0f : -1.0f;
        glUniform2f(scale_uniform_, 2.0f / float(w), flip * 2.0f / float(h));
        glUniform2f(offset_uniform_, -1.0f, -flip);
    }
    apply_scissor();
}

void WebGLRenderer::target_size(int* width, int* height) const {
    if (const Texture* t = find(target_)) {
        *width = t->width, *height = t->height;
        return;
    }
    *width = screen_w_, *height = screen_h_;
}

void WebGLRenderer::clear(Rgba c) {
    // glClear obeys the scissor, so it is switched off to reach the whole target and then
    // restored.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float(c.r) / 255, float(c.g) / 255, float(c.b) / 255, float(c.a) / 255);
    glClear(GL_COLOR_BUFFER_BIT);
    apply_scissor();
}

void WebGLRenderer::set_scissor(const PixelRect* rect) {
    // The rectangle is copied, in top-left pixel coordinates, and stays in force across target
    // changes until a null lifts it.
    scissor_on_ = rect != nullptr;
    if (rect)
        scissor_ = *rect;
    apply_scissor();
}

void WebGLRenderer::apply_scissor() {
    if (!scissor_on_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    int w = 0, h = 0;
    target_size(&w, &h);
    // GL counts rows from the bottom; a target's rows run the other way round (see above).
    const Texture* t = find(target_);
    const int y = t && !t->layer ? scissor_.y : h - scissor_.y - scissor_.height;
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor_.x, y, scissor_.width > 0 ? scissor_.width : 0,
              scissor_.height > 0 ? scissor_.height : 0);
}

void WebGLRenderer::draw_triangles(TextureId id, BlendMode blend, std::span<const Vertex> vertices,
                                   std::span<const int> indices) {
    if (!program_ || vertices.empty() || indices.empty() || vertices.size() > 65536)
        return;
    // WebGL 1 draws 16-bit indices without an extension; a batch never holds more vertices.
    indices16_.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || size_t(indices[i]) >= vertices.size())
            return;
        indices16_[i] = uint16_t(indices[i]);
    }
    const Texture* t = find(id);
    glBindTexture(GL_TEXTURE_2D, t ? t->gl_texture : white_);
    switch (blend) {
        case BlendMode::opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::alpha:
            // Straight alpha, as the SDL renderer blends: the target's alpha gathers coverage.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    draw_indexed(vertices);
}

void WebGLRenderer::draw_indexed(std::span<const Vertex> vertices) {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices16_.size() * sizeof(uint16_t)),
                 indices16_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices16_.size()), GL_UNSIGNED_SHORT, nullptr);
}

void WebGLRenderer::present() {
    // The browser shows the drawing buffer when the animation frame ends.
    glFlush();
}

}  // namespace engine
