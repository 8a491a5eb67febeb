// A renderer that keeps every call instead of drawing, and a decoder that makes blank pixels
// of the size a picture's header gives: the scene renderer tested without any backend.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/image_info.h"
#include "engine/render/renderer.h"

namespace testing_support {

// One recorded call, complete in itself: vertices and indices are copies, so it stays valid after
// the caller reuses its buffers. The target and scissor are those in force when the call was made.
struct DrawCall {
    engine::TextureId texture;
    engine::BlendMode blend;
    engine::TextureId target;
    std::optional<engine::PixelRect> scissor;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    // The corners of triangle `t`.
    const engine::Vertex& corner(size_t t, int k) const {
        // Three indices make a triangle, so corner 1 of triangle 2 is read through indices[7].
        // Nothing is range-checked: t must be below triangles() and k from 0 to 2.
        return vertices[size_t(indices[t * 3 + size_t(k)])];
    }
    size_t triangles() const { return indices.size() / 3; }
};

// Pictures, targets and layers share one sequence of ids and one list of sizes. The current target
// and scissor are kept as state and stamped on each draw call.
class RecordingRenderer : public engine::Renderer {
  public:
    RecordingRenderer(int width = 480, int height = 800) : width_(width), height_(height) {}

    engine::TextureId create_texture(int w, int h, const uint8_t*) override {
        sizes.push_back({w, h});
        // The size was added first, so ids start at 1 and sizes[id - 1] is the texture's entry.
        // The pixels are ignored.
        return engine::TextureId(sizes.size());
    }
    engine::TextureId create_target(int w, int h) override {
        // This is the id create_texture is about to return: with two textures so far it notes 3.
        // Nothing may be added to sizes between the two lines.
        targets_created.push_back(engine::TextureId(sizes.size() + 1));
        return create_texture(w, h, nullptr);
    }
    // Only noted. The entry in sizes stays, so later ids do not shift or repeat and a destroyed
    // texture's size can still be looked up.
    void destroy_texture(engine::TextureId id) override { destroyed.push_back(id); }
    void set_target(engine::TextureId t) override {
        target = t;
        target_log.push_back(t);
    }
    void target_size(int* w, int* h) const override {
        // Any target but the screen must be an id given out here, as it is used as an index
        // unchecked.
        if (target != engine::screen_target) {
            *w = sizes[target - 1].width, *h = sizes[target - 1].height;
            return;
        }
        *w = width_, *h = height_;
    }
    void clear(engine::Rgba) override { ++clears; }
    void set_scissor(const engine::PixelRect* r) override {
        // A null pointer means no scissor. The rectangle is copied and holds for later draws until
        // the next call.
        scissor = r ? std::optional<engine::PixelRect>(*r) : std::nullopt;
        scissors.push_back(scissor);
    }
    bool screen_keeps_pixels() const override { return keeps_pixels; }
    bool scissor_cuts_exactly() const override { return cuts_exactly; }
    bool covers_pixel_centres() const override { return pixel_centres; }
    bool keeps_layers() const override { return layers; }
    engine::TextureId create_layer(int w, int h) override {
        layers_created.push_back(engine::TextureId(sizes.size() + 1));
        return create_texture(w, h, nullptr);
    }
    bool copy_layer(engine::TextureId layer, const engine::PixelRect& rect) override {
        // Reports success for any layer and rectangle, so a caller's path for a failed copy is not
        // reached with this renderer.
        copies.push_back({layer, rect});
        return true;
    }
    void draw_triangles(engine::TextureId texture, engine::BlendMode blend,
                        std::span<const engine::Vertex> v, std::span<const int> i) override {
        calls.push_back(
            {texture, blend, target, scissor, {v.begin(), v.end()}, {i.begin(), i.end()}});
    }
    void present() override {}

    // Every triangle's first corner colour, in drawing order, across calls.
    std::vector<engine::Rgba> triangle_colors() const {
        // One colour stands for a whole triangle, which is enough when a test tints each picture
        // with a single colour.
        std::vector<engine::Rgba> out;
        for (const auto& c : calls)
            for (size_t t = 0; t < c.triangles(); ++t)
                out.push_back(c.corner(t, 0).color);
        return out;
    }
    size_t triangle_count() const {
        size_t n = 0;
        for (const auto& c : calls)
            n += c.triangles();
        return n;
    }
    // The screen's new size (a resize).
    void resize(int w, int h) { width_ = w, height_ = h; }
    // Forgets what was recorded for a frame but keeps the textures, since their ids live on
    // between frames. Emptying sizes would start ids at 1 again and clash with those still held.
    // The current target and scissor also stay.
    void reset() {
        calls.clear();
        scissors.clear();
        target_log.clear();
        copies.clear();
        clears = 0;
    }

    struct Dim {
        int width, height;
    };
    std::vector<Dim> sizes;  // by texture id - 1
    std::vector<engine::TextureId> targets_created;
    std::vector<engine::TextureId> layers_created;
    struct Copy {
        engine::TextureId layer;
        engine::PixelRect rect;
    };
    std::vector<Copy> copies;
    std::vector<engine::TextureId> destroyed;
    std::vector<engine::TextureId> target_log;
    std::vector<DrawCall> calls;
    engine::TextureId target = engine::screen_target;
    int clears = 0;
    std::optional<engine::PixelRect> scissor;
    std::vector<std::optional<engine::PixelRect>> scissors;
    // What the backend claims to be able to do. All are off by default, so a test turns on just
    // those it needs, before rendering.
    bool keeps_pixels = false;
    bool cuts_exactly = false;
    bool pixel_centres = false;
    bool layers = false;

  private:
    int width_, height_;
};

class BlankDecoder : public engine::ImageDecoder {
  public:
    std::optional<engine::DecodedImage> decode(std::string_view bytes,
                                               std::string* error) override {
        // Counted before the header is read, so failed attempts count too.
        ++decodes;
        // Only the size is read from the bytes; if that fails, the result is empty and the
        // caller's error pointer has been passed along.
        const auto size = engine::read_image_size(bytes, error);
        if (!size)
            return std::nullopt;
        engine::DecodedImage image;
        image.width = int(size->width), image.height = int(size->height);
        // Four bytes a pixel, all 255, make opaque white: 10 x 10 needs 400 bytes. Widening to
        // size_t before multiplying keeps large sizes from overflowing int.
        image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 255);
        return image;
    }
    int decodes = 0;
};

}  // namespace testing_support
