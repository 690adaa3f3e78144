// Any text typed as a progress code: as runes and as digits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "castle/model/progress_code.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> digits = hk::password_to_binary(text)) {
        hk::password_check(*digits);
        hk::read_progress_code(*digits);
    }
    hk::password_check(text);
    hk::read_progress_code(text);
    return 0;
}
