// The SDL2 backend of the renderer interface (SDL_RenderGeometry), the SDL_image picture
// decoder, and PNG writing for screenshots. No SDL header leaks from here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // Does not take ownership of the SDL renderer.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureId create_texture(int width, int height, const uint8_t* rgba) override;
    TextureId create_target(int width, int height) override;
    void destroy_texture(TextureId texture) override;
    void set_target(TextureId target) override;
    void target_size(int* width, int* height) const override;
    void clear(Rgba color) override;
    void set_scissor(const PixelRect* rect) override;
    bool screen_keeps_pixels() const override { return software_; }
    void draw_triangles(TextureId texture, BlendMode blend, std::span<const Vertex> vertices,
                        std::span<const int> indices) override;
    void present() override;

    // The current target's pixels (RGBA, rows top to bottom), for screenshots.
    std::optional<DecodedImage> read_pixels(std::string* error) const;
    // The name SDL gives its renderer ("software", "opengl", ...).
    std::string name() const;
    bool software() const { return software_; }

  private:
    TextureId keep(SDL_Texture* texture);
    SDL_Texture* texture(TextureId id) const;

    SDL_Renderer* renderer_;
    uint32_t format_;                     // the renderer's preferred texture format
    std::vector<SDL_Texture*> textures_;  // id - 1; null slots are free
    TextureId target_ = screen_target;
    bool software_ = false;
};

class SdlImageDecoder : public ImageDecoder {
  public:
    std::optional<DecodedImage> decode(std::string_view bytes, std::string* error) override;
};

bool save_png(const DecodedImage& image, const std::filesystem::path& file, std::string* error);

}  // namespace engine
