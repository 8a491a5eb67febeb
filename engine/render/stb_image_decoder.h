// Picture decoding with stb_image (PNG and baseline JPEG), for backends with no image
// library of their own: the browser build uses it. Plain C++, so it is tested natively.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class StbImageDecoder : public ImageDecoder {
  public:
    std::optional<DecodedImage> decode(std::string_view bytes, std::string* error) override;
};

}  // namespace engine
