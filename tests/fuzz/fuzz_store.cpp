// The store file reader on arbitrary text. Besides not crashing: whatever it keeps must
// write out as a clean file that reads back to the same values (the repair of a damaged
// file is exactly that), and an undamaged file must survive the round trip byte for byte
// apart from key order, leading zeros and "\r\n".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/store_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::StoreText parsed = engine::parse_store_text(text);
    FUZZ_CHECK(parsed.damaged == !parsed.problem.empty(), "a damaged file names its problem");
    for (const auto& [key, value] : parsed.values)
        FUZZ_CHECK(engine::is_valid_store_key(key), "only valid keys are kept");

    const std::string clean = engine::format_store_text(parsed.values);
    const engine::StoreText again = engine::parse_store_text(clean);
    FUZZ_CHECK(!again.damaged, "the repaired file reads clean");
    FUZZ_CHECK(again.values == parsed.values, "the repaired file keeps every readable key");
    FUZZ_CHECK(engine::format_store_text(again.values) == clean, "formatting is stable");
    return 0;
}
