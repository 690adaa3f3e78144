// Any bytes as a language's stored texts in Locale.ini.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/globals.hpp"
#include "foundation/texts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hk::Globals globals;
    hk::locale_load_texts(globals, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
