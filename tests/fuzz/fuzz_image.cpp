// Picture headers and the walk to a picture's end on arbitrary bytes: never a read past the
// end, a size is positive, and a refusal gives its reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/image_info.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libFuzzer's buffer is exactly `size` bytes long: any read past the end is caught.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!engine::image_is_whole(bytes, &error))
        FUZZ_CHECK(!error.empty(), "a cut picture gives a reason");
    error.clear();
    const auto image = engine::read_image_size(bytes, &error);
    if (!image) {
        FUZZ_CHECK(!error.empty(), "a refused picture gives a reason");
        return 0;
    }
    FUZZ_CHECK(image->width >= 1 && image->height >= 1, "a picture has a size");
    return 0;
}
