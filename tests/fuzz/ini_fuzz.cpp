// Any bytes as an INI file, and as the settings and progress that the boot reads from one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/ini.hpp"
#include "foundation/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    hk::IniFile file = hk::IniFile::parse(text);
    std::vector<std::string> results;
    for (const hk::SettingField& field : hk::setting_fields)
        results.push_back(file.read(field.section, field.key, ""));
    hk::Settings settings = hk::settings_from_results(results);
    if (!(settings.volume_music >= 0 && settings.volume_music <= 100 && settings.volume_sfx >= 0 &&
          settings.volume_sfx <= 100))
        __builtin_trap();
    std::vector<std::string> progress;
    for (std::string_view key : hk::progress_keys)
        progress.push_back(file.read(hk::progress_section, key, "0"));
    hk::progress_from_results(progress);
    // What the game writes, it reads back the same.
    hk::IniFile again = hk::IniFile::parse(file.text());
    if (again.text() != file.text()) __builtin_trap();
    return 0;
}
