// Pictures in the browser: decoded by the browser itself, off the page's thread, and held by
// the page's runtime until the renderer makes their textures from them (web_runtime_files.js);
// decoded here with stb_image where the browser cannot.
#pragma once

#include "engine/render/stb_image_decoder.h"

namespace engine {

class WebPictureDecoder : public ImageDecoder {
  public:
    std::optional<DecodedImage> decode(std::string_view bytes, std::string* error) override;
    std::optional<DecodedImage> decode_file(std::string_view path, std::string_view bytes,
                                            std::string* error) override;

  private:
    StbImageDecoder stb_;
};

}  // namespace engine
