// Any bytes as a room plan file and as the built-in list of plan names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "castle/model/plans.hpp"
#include "runtime/dice.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    hk::plan_names(text);
    if (std::optional<hk::Plan> plan = hk::plan_from_text(text)) {
        rt::Dice dice(size);
        hk::pattern_shuffle(*plan, dice);
    }
    return 0;
}
