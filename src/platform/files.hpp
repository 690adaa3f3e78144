#pragma once
// The game's files on disk: a save area that takes every write, over the program's own folder
// that is only read. Writes are whole or nothing (temporary file, sync, rename).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/devices.hpp"

namespace platform {

/// The user's usual data folder for the game: $XDG_DATA_HOME or ~/.local/share, then "Harrowkeep2".
std::filesystem::path default_save_area();
/// The folder of the running program (from /proc/self/exe).
std::filesystem::path program_folder();

/// A relative game path with "/" or "\" as the separator, checked to stay inside its root:
/// empty when it is absolute or climbs out with "..".
std::optional<std::filesystem::path> game_path(std::string_view path);

/// Writes a file whole or not at all. On failure the old file is left as it was and `error`
/// holds the errno value.
bool write_whole(const std::filesystem::path& file, std::string_view contents, int* error = nullptr);
std::optional<std::string> read_whole(const std::filesystem::path& file, int* error = nullptr);

/// A name of the kind that `write_whole` gives its temporary file.
bool is_temporary_name(std::string_view name);
/// Removes from a folder the temporary files of writes that never finished (the program was
/// killed before the rename): plain files with such a name, last written before `before`, so that
/// a write under way in another copy of the program keeps its own. The number removed.
int remove_temporaries(const std::filesystem::path& folder, std::filesystem::file_time_type before);

class DiskFiles final : public rt::Files {
  public:
    DiskFiles(std::filesystem::path save_area, std::filesystem::path program_folder);

    std::optional<std::string> read(std::string_view path) const override;
    bool exists(std::string_view path) const override;
    bool write(std::string_view path, std::string_view contents) override;
    bool remove(std::string_view path) override;
    bool copy(std::string_view from, std::string_view to) override;
    std::vector<std::string> list(std::string_view folder, std::string_view suffix) const override;
    std::string working_directory() const override;
    std::string data_folder() const override;

    /// Where a readable file lies: in the save area when it is there, else in the program's folder.
    std::optional<std::filesystem::path> locate(std::string_view path) const;
    const std::filesystem::path& save_area() const { return save_area_; }
    const std::filesystem::path& program_folder() const { return program_folder_; }

  private:
    std::filesystem::path save_area_, program_folder_;
};

}  // namespace platform
