// The whole of what the engine asks of a graphics backend: textures from RGBA pixels, render
// targets, batches of textured coloured triangles, present. Small on purpose, so that a WebGL
// or GLES backend can stand beside the SDL2 one without touching the scene walk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// 0 is "no texture": triangles then take their vertex colours only.
using TextureId = uint32_t;
inline constexpr TextureId no_texture = 0;
// As a target, 0 is the screen (the window, or the offscreen surface).
inline constexpr TextureId screen_target = 0;

// `opaque` replaces what is below (a picture with no transparent pixel drawn fully opaque):
// the same result as `alpha` there, and much cheaper for a software rasteriser.
enum class BlendMode { alpha, additive, opaque };

// A rectangle of target pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Rgba, Rgba) = default;
};

// Positions are in pixels of the current target, origin top-left, y down; texture
// coordinates are 0..1 with v = 0 at the picture's top row.
struct Vertex {
    float x = 0, y = 0;
    Rgba color;
    float u = 0, v = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Straight (not premultiplied) alpha, rows top to bottom. No pixels: a transparent picture.
    virtual TextureId create_texture(int width, int height, const uint8_t* rgba) = 0;
    // A texture from pixels the platform decoded and holds itself (DecodedImage::held);
    // no_texture where the backend has no such pixels.
    virtual TextureId create_held_texture(int /*width*/, int /*height*/, int /*held*/) {
        return no_texture;
    }
    // A texture that can also be drawn into with set_target.
    virtual TextureId create_target(int width, int height) = 0;
    virtual void destroy_texture(TextureId texture) = 0;
    virtual void set_target(TextureId target) = 0;
    // The size in pixels of the current target.
    virtual void target_size(int* width, int* height) const = 0;
    // Fills the whole target, whatever the scissor.
    virtual void clear(Rgba color) = 0;
    // Limits drawing to a rectangle of the current target; null lifts the limit.
    virtual void set_scissor(const PixelRect* rect) = 0;
    // True when the screen keeps its pixels from one frame to the next (a software
    // framebuffer): the scene renderer may then redraw only what changed.
    virtual bool screen_keeps_pixels() const { return false; }
    // True when a scissor only decides which pixels are written, as on a GPU: a picture cut
    // by it shows exactly the pixels it shows drawn whole. False where a cut may change how a
    // scaled picture samples its texels (a software blitter working out a clipped source).
    virtual bool scissor_cuts_exactly() const { return false; }
    // True when a triangle covers exactly the pixels whose centres it holds, as on a GPU:
    // quads with no pixel centre in common never touch the same pixel, and the scene renderer
    // may draw them in another order to give the backend fewer, larger batches.
    virtual bool covers_pixel_centres() const { return false; }
    // True when the backend keeps layers: targets of the screen's size drawn in the screen's
    // own orientation and copied back onto it pixel for pixel (copy_layer), so that a region
    // that starts from a layer's copy shows exactly what drawing its items there would. The
    // scene renderer then draws what lies under a scene's moving parts once, not every frame.
    virtual bool keeps_layers() const { return false; }
    // Such a target (drawn into with set_target); no_texture where the backend keeps none.
    virtual TextureId create_layer(int /*width*/, int /*height*/) { return no_texture; }
    // Replaces the pixels of `rect` of the screen (inside the scissor) with the same pixels of
    // `layer`: one texel a pixel, not filtered, not blended. False when nothing was copied.
    virtual bool copy_layer(TextureId /*layer*/, const PixelRect& /*rect*/) { return false; }
    // Three indices a triangle. Rectangles arrive as four corners, top-left, top-right,
    // bottom-right, bottom-left, indexed 0 1 2 0 2 3, so a backend may spot them.
    virtual void draw_triangles(TextureId texture, BlendMode blend,
                                std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    virtual void present() = 0;
};

// What a picture's pixels show, without the pixels: whether every one is fully opaque, and
// the box of those that are not fully transparent (right and bottom exclusive; empty when
// nothing shows).
struct PictureCoverage {
    bool opaque = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, straight alpha
    // Pixels decoded and held by the platform instead (a browser decodes pictures off the
    // page's thread): rgba is then empty, the renderer makes the texture from this handle
    // (Renderer::create_held_texture), and `coverage` says what the pixels show.
    int held = 0;
    std::optional<PictureCoverage> coverage;
};

// The coverage of straight-alpha RGBA pixels.
PictureCoverage coverage_of(const DecodedImage& image);

// Turns picture file bytes (PNG, JPEG) into RGBA pixels. The texture cache calls it the first
// time a picture is drawn, never before.
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    virtual std::optional<DecodedImage> decode(std::string_view bytes, std::string* error) = 0;
    // The same for the file `path` (its bytes given): a platform may have decoded it already.
    virtual std::optional<DecodedImage> decode_file(std::string_view /*path*/,
                                                    std::string_view bytes, std::string* error) {
        return decode(bytes, error);
    }
};

}  // namespace engine
