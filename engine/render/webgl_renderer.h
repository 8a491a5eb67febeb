// The browser backend of the renderer interface: WebGL, using only what WebGL 1 has, so the
// same code runs on WebGL 1 and 2. One shader draws every batch (textured, vertex-coloured
// triangles); render targets are framebuffers; the screen is the canvas's drawing buffer.
// Needs a current WebGL context when it is made; no GL header leaks from here.
// A context that preserves its drawing buffer lets the scene renderer redraw only what
// changed: a software rasteriser (or a phone's fill rate) then fills a few small regions a
// frame instead of the whole high-density screen several times over.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class WebGLRenderer : public Renderer {
  public:
    // `screen_keeps_pixels`: the context preserves its drawing buffer between frames.
    explicit WebGLRenderer(bool screen_keeps_pixels);
    ~WebGLRenderer() override;
    WebGLRenderer(const WebGLRenderer&) = delete;
    WebGLRenderer& operator=(const WebGLRenderer&) = delete;

    // False when the shader could not be made (then nothing is drawn).
    bool ready() const { return program_ != 0; }
    // The drawing buffer's size in pixels; the platform tells it after every resize.
    void set_screen_size(int width, int height);
    // The context was lost, and every texture, buffer and program with it: they are
    // forgotten without a GL call (the names mean nothing to a restored context), so this
    // renderer draws nothing more and its destruction touches no GL. A renderer made anew
    // on the restored context takes over.
    void context_lost();

    TextureId create_texture(int width, int height, const uint8_t* rgba) override;
    // From a picture the page's runtime decoded and holds (web_runtime_files.js).
    TextureId create_held_texture(int width, int height, int held) override;
    TextureId create_target(int width, int height) override;
    // A layer: a target drawn the screen's way up, copied back by a program of its own.
    bool keeps_layers() const override { return keeps_pixels_ && program_ != 0; }
    TextureId create_layer(int width, int height) override;
    bool copy_layer(TextureId layer, const PixelRect& rect) override;
    void destroy_texture(TextureId texture) override;
    void set_target(TextureId target) override;
    void target_size(int* width, int* height) const override;
    void clear(Rgba color) override;
    void set_scissor(const PixelRect* rect) override;
    bool screen_keeps_pixels() const override { return keeps_pixels_; }
    // GL's scissor test drops fragments after rasterising; it never moves a sample.
    bool scissor_cuts_exactly() const override { return true; }
    bool covers_pixel_centres() const override { return true; }
    void draw_triangles(TextureId texture, BlendMode blend, std::span<const Vertex> vertices,
                        std::span<const int> indices) override;
    void present() override;

  private:
    struct Texture {
        uint32_t gl_texture = 0;
        uint32_t framebuffer = 0;  // render targets only
        int width = 0, height = 0;
        bool layer = false;  // drawn the screen's way up (create_layer)
    };
    bool fits(int width, int height) const;  // a texture of this size can be made
    TextureId make_target(int width, int height, bool layer);
    const Texture* find(TextureId id) const;
    TextureId keep(const Texture& texture);
    void bind_target();
    void apply_scissor();
    // Draws indices16_ over `vertices` with the program and texture bound now.
    void draw_indexed(std::span<const Vertex> vertices);

    uint32_t program_ = 0;
    uint32_t vertex_buffer_ = 0, index_buffer_ = 0;
    uint32_t white_ = 0;  // the texture of untextured triangles
    int scale_uniform_ = -1, offset_uniform_ = -1;
    uint32_t copy_program_ = 0;  // copy_layer()'s, made with the first layer
    bool copy_failed_ = false;
    int copy_scale_ = -1, copy_offset_ = -1, copy_texel_ = -1;
    std::vector<Texture> textures_;  // id - 1; slots with no gl_texture are free
    std::vector<uint16_t> indices16_;
    TextureId target_ = screen_target;
    int screen_w_ = 1, screen_h_ = 1;
    int max_texture_size_ = 0;  // the context's limit, asked once
    bool keeps_pixels_ = false;
    bool scissor_on_ = false;
    PixelRect scissor_;
};

}  // namespace engine
