// Any bytes as the controls file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/controls.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hk::parse_controls(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
