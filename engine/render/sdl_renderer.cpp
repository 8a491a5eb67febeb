#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/io/file_access.h"

namespace engine {

static_assert(sizeof(Rgba) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {

// 32-bit formats with alpha that the texture upload can convert to.
bool usable_format(uint32_t format) {
    // create_texture relies on four bytes a pixel for its pitch of width * 4. FOURCC formats, such
    // as the YUV ones, are laid out differently in memory.
    return SDL_BITSPERPIXEL(format) == 32 && SDL_ISPIXELFORMAT_ALPHA(format) &&
           !SDL_ISPIXELFORMAT_FOURCC(format);
}

// An SDL stream that only appends to a string: what IMG_SavePNG_RW writes.
SDL_RWops* string_writer(std::string* out) {
    // The stream borrows the string, which must outlive it; closing frees the stream and leaves
    // the string to its owner.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // The write position is the end of the string at any moment, so asking for the position
    // succeeds and a real move is an error (SDL_SetError returns -1).
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
            return size;
        return SDL_SetError("a PNG is written front to back");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL counts objects here, not bytes: a result below count would be taken as a failed
        // write.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// A quad turned away from the axes, of one colour, showing an upright rectangle of its
// texture: what SDL_RenderCopyEx draws, smoothed, where SDL's software triangles only take
// the nearest texel. `v` holds its four corners top-left, top-right, bottom-right,
// bottom-left of the picture.
struct TurnedQuad {
    SDL_FRect dst;
    SDL_Rect src;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color color;
};

std::optional<TurnedQuad> turned_quad(const Vertex* v, int texture_w, int texture_h) {
    const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y;  // along the picture's top
    const float fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;  // down its left side
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w < 1 || h < 1 || std::fabs(ey) < 0.01f * w)
        return std::nullopt;  // upright (SDL copies those itself) or too small to tell
    // A rectangle: square corners, the fourth where the other three put it.
    const float slack = 0.01f * (w + h);
    if (std::fabs(ex * fx + ey * fy) > slack * (w + h) ||
        std::fabs(v[0].x + ex + fx - v[2].x) > slack ||
        std::fabs(v[0].y + ey + fy - v[2].y) > slack)
        return std::nullopt;
    if (!(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color))
        return std::nullopt;
    if (v[0].v != v[1].v || v[2].v != v[3].v || v[0].u != v[3].u || v[1].u != v[2].u ||
        v[1].u <= v[0].u || v[3].v <= v[0].v)
        return std::nullopt;
    TurnedQuad q;
    const int sx = int(std::lround(v[0].u * float(texture_w)));
    const int sy = int(std::lround(v[0].v * float(texture_h)));
    q.src = {sx, sy, int(std::lround(v[1].u * float(texture_w))) - sx,
             int(std::lround(v[3].v * float(texture_h))) - sy};
    const float cx = (v[0].x + v[2].x) / 2, cy = (v[0].y + v[2].y) / 2;
    q.dst = {cx - w / 2, cy - h / 2, w, h};
    q.angle = std::atan2(ey, ex) * 180 / 3.14159265358979323846;
    // The left side running up from the top edge is a picture seen from behind.
    q.flip = ex * fy - ey * fx < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    q.color = {v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a};
    return q;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), format_(SDL_PIXELFORMAT_RGBA32) {
    // Textures in the renderer's own format blit without a conversion per pixel per frame.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The first usable entry in the renderer's own order wins: with YV12 followed by ARGB8888,
        // ARGB8888 is taken. If none fits, or the info call fails, RGBA32 stays.
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (usable_format(info.texture_formats[i])) {
                format_ = info.texture_formats[i];
                break;
            }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Must run while the SDL renderer still exists: SDL_DestroyRenderer frees the textures itself, and
// these pointers would then dangle.
SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : textures_)
        if (t)
            SDL_DestroyTexture(t);
}

TextureId SdlRenderer::keep(SDL_Texture* t) {
    if (!t)
        return no_texture;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Scaled and turned pictures are smoothed, as a GPU's bilinear sampling does; one texel
    // for one pixel is copied as it is either way.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    for (size_t i = 0; i < textures_.size(); ++i)
        if (!textures_[i]) {
            textures_[i] = t;
            return TextureId(i + 1);
        }
    textures_.push_back(t);
    return TextureId(textures_.size());
}

SDL_Texture* SdlRenderer::texture(TextureId id) const {
    return id > 0 && id <= textures_.size() ? textures_[id - 1] : nullptr;
}

TextureId SdlRenderer::create_texture(int width, int height, const uint8_t* rgba) {
    // SDL refuses sizes of zero or below, so the byte count computed next comes from positive
    // numbers.
    SDL_Texture* t = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t)
        return no_texture;
    // Zeros are transparent black, which is what a null rgba leaves in the texture.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    if (rgba)
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format_,
                          pixels.data(), width * 4);
    SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
    return keep(t);
}

// The content is undefined until something is drawn, so clear a new target before blending onto
// it.
TextureId SdlRenderer::create_target(int width, int height) {
    return keep(SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height));
}

void SdlRenderer::destroy_texture(TextureId id) {
    if (SDL_Texture* t = texture(id)) {
        // The screen becomes the target first, so that target_ doesn't go on naming a destroyed
        // texture. Unknown or already freed ids are ignored.
        if (target_ == id)
            set_target(screen_target);
        SDL_DestroyTexture(t);
        textures_[id - 1] = nullptr;
    }
}

void SdlRenderer::set_target(TextureId target) {
    SDL_Texture* t = texture(target);
    // A null texture selects the screen in SDL, so an unknown id ends up there too, and target_
    // records that.
    SDL_SetRenderTarget(renderer_, t);
    target_ = t ? target : screen_target;
}

void SdlRenderer::target_size(int* width, int* height) const {
    if (SDL_Texture* t = texture(target_)) {
        SDL_QueryTexture(t, nullptr, nullptr, width, height);
        return;
    }
    SDL_GetRendererOutputSize(renderer_, width, height);
}

// SDL clears the whole target, whatever the clip rectangle. The draw colour left behind doesn't
// affect draw_triangles, where vertices bring their own.
void SdlRenderer::clear(Rgba c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::set_scissor(const PixelRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, rect->width, rect->height};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::draw_triangles(TextureId id, BlendMode blend, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty() || indices.empty())
        return;
    const SDL_BlendMode mode =
        blend == BlendMode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* t = texture(id);
    if (t)
        SDL_SetTextureBlendMode(t, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    auto geometry = [&](std::span<const int> part) {
        if (part.empty())
            return;
        const Vertex* v = vertices.data();
        SDL_RenderGeometryRaw(renderer_, t, &v->x, int(sizeof(Vertex)),
                              reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(Vertex)),
                              t ? &v->u : nullptr, int(sizeof(Vertex)), int(vertices.size()),
                              part.data(), int(part.size()), int(sizeof(int)));
    };
    // SDL's software renderer copies upright quads with the texture's scale mode and draws
    // everything else as triangles of nearest texels. So, quad by quad, in drawing order: a
    // turned picture goes to SDL_RenderCopyEx, smoothed; a scaled one is copied smoothly; one
    // shrunk below half its texels (a particle's soft glow) takes the nearest texels, as
    // smoothing without mipmaps would alias it alike at many times the cost.
    if (!software_ || !t) {
        geometry(indices);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_ScaleMode run_mode = SDL_ScaleModeLinear;
    size_t run = 0;  // first index not drawn yet
    auto draw_run = [&](size_t end) {
        if (end > run) {
            SDL_SetTextureScaleMode(t, run_mode);
            geometry(indices.subspan(run, end - run));
        }
        run = end;
    };
    for (size_t i = 0; i + 6 <= indices.size(); i += 6) {
        const int b = indices[i];
        const bool quad = b >= 0 && size_t(b) + 4 <= vertices.size() && indices[i + 1] == b + 1 &&
                          indices[i + 2] == b + 2 && indices[i + 3] == b &&
                          indices[i + 4] == b + 2 && indices[i + 5] == b + 3;
        if (!quad)
            continue;
        const Vertex* q = &vertices[size_t(b)];
        const float texels = std::fabs(q[1].u - q[0].u) * float(tw);
        const float pixels = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y);
        const SDL_ScaleMode mode = pixels * 2 < texels ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        if (const auto turned = turned_quad(q, tw, th)) {
            draw_run(i);
            run = i + 6;
            SDL_SetTextureScaleMode(t, mode);
            SDL_SetTextureColorMod(t, turned->color.r, turned->color.g, turned->color.b);
            SDL_SetTextureAlphaMod(t, turned->color.a);
            SDL_RenderCopyExF(renderer_, t, &turned->src, &turned->dst, turned->angle, nullptr,
                              turned->flip);
            continue;
        }
        if (mode != run_mode) {
            draw_run(i);
            run_mode = mode;
        }
    }
    draw_run(indices.size());
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderer::present() {
    SDL_RenderPresent(renderer_);
}

// For the screen, call this before present(): SDL leaves the back buffer undefined afterwards.
std::optional<DecodedImage> SdlRenderer::read_pixels(std::string* error) const {
    DecodedImage image;
    target_size(&image.width, &image.height);
    if (image.width <= 0 || image.height <= 0) {
        if (error)
            *error = "nothing to read";
        return std::nullopt;
    }
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0) {
        if (error)
            *error = SDL_GetError();
        return std::nullopt;
    }
    return image;
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

std::optional<DecodedImage> SdlImageDecoder::decode(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<DecodedImage> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The stream reads the caller's bytes in place, so they must stay alive until loading is done.
    // Empty input fails here.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw)
        return fail(SDL_GetError());
    // Both probes put the stream back where it was, so loading starts at the first byte. This path
    // closes the stream itself; IMG_Load_RW below closes it through its argument 1, even on
    // failure.
    if (!IMG_isPNG(rw) && !IMG_isJPG(rw)) {
        SDL_RWclose(rw);
        return fail("not a PNG or JPEG picture");
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded)
        return fail(IMG_GetError());
    // Palette and 24-bit pictures become R, G, B, A bytes here, in that order on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return fail(SDL_GetError());
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // A surface row may be padded, so pitch can exceed w * 4, while DecodedImage rows are packed.
    // A 3-pixel row copies 12 bytes and then skips to the next pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool save_png(const DecodedImage& image, const std::filesystem::path& file, std::string* error) {
    // The surface borrows the image's pixels, so the image must outlive it; the cast is there
    // because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written here: SDL_image's own file writing says nothing when
    // the disk fills up and leaves a cut file behind.
    std::string bytes;
    SDL_RWops* out = string_writer(&bytes);
    // The argument 1 makes SDL_image close the stream. IMG_GetError is SDL's own error text, so it
    // covers a failed string_writer as well.
    const bool encoded = out && IMG_SavePNG_RW(s, out, 1) == 0;
    if (!encoded && error)
        *error = IMG_GetError();
    SDL_FreeSurface(s);
    std::string why;
    // The file is touched after encoding has succeeded, so an encoding failure leaves an existing
    // file as it was.
    if (encoded && !write_whole_file(file, bytes, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return encoded;
}

}  // namespace engine
