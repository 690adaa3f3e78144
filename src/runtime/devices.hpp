#pragma once
// The devices the game needs, as interfaces. The platform makes them real (a desktop window, a
// headless driver for tests); the runtime and the game never know which one they talk to.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// ---- Sound -----------------------------------------------------------------------------------

/// A sound or track loaded from a file; the default one names no sound.
struct SoundId {
    std::int32_t id = -1;
    constexpr bool valid() const { return id >= 0; }
    constexpr bool operator==(const SoundId&) const = default;
};

/// One playing instance of a sound.
struct VoiceId {
    std::int32_t id = -1;
    constexpr bool valid() const { return id >= 0; }
    constexpr bool operator==(const VoiceId&) const = default;
};

class Audio {
  public:
    virtual ~Audio() = default;
    /// Opens a file for streaming; an invalid id when it cannot be read.
    virtual SoundId load(const std::string& path) = 0;
    virtual VoiceId play(SoundId sound, bool loop, double gain, double pitch) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void stop_sound(SoundId sound) = 0;  // every playing instance of it
    virtual void stop_all() = 0;
    virtual bool is_playing(SoundId sound) const = 0;
    virtual bool is_playing(VoiceId voice) const = 0;
    virtual void set_gain(SoundId sound, double gain) = 0;  // every playing instance of it
    /// Called once per frame by the loop, after the frame's handlers.
    virtual void update() {}
};

// ---- Files -----------------------------------------------------------------------------------

/// The game's files. Paths are relative and may use "/" or "\". Reads look in the save area
/// first and then among the program's own files; writes go only to the save area.
class Files {
  public:
    virtual ~Files() = default;
    virtual std::optional<std::string> read(std::string_view path) const = 0;
    virtual bool exists(std::string_view path) const = 0;
    /// Writes the whole file or nothing: on failure the old file stays as it was.
    virtual bool write(std::string_view path, std::string_view contents) = 0;
    virtual bool remove(std::string_view path) = 0;
    virtual bool copy(std::string_view from, std::string_view to) = 0;
    /// The names (not paths) of the files in a folder whose names end in `suffix` (any case),
    /// sorted by their names in capitals.
    virtual std::vector<std::string> list(std::string_view folder, std::string_view suffix) const = 0;
    /// The absolute path that messages show for the working directory, ending in "/".
    virtual std::string working_directory() const = 0;
    /// The absolute path of the program's own data, where the music and sounds are looked for,
    /// ending in "/".
    virtual std::string data_folder() const = 0;
};

/// Saves and loads the files of a save group off the frame thread. Each request is answered
/// by a Reply of type `storage` with the request's id, in a later frame.
class SaveGroups {
  public:
    virtual ~SaveGroups() = default;
    virtual int save(std::string_view group, std::string_view file, std::string contents) = 0;
    virtual int load(std::string_view group, std::string_view file) = 0;
    /// Finishes every queued write; the program calls it before it ends.
    virtual void flush() = 0;
};

// ---- Dialogs ---------------------------------------------------------------------------------

/// Message boxes, questions and prompts, drawn by the platform in the window. Each answer comes
/// back as a Reply of type `dialog` with the request's id. The game runs on under them, but for a
/// modal message box: no frame runs from the one that shows it until it is answered.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual int message(std::string_view text) = 0;
    virtual int modal_message(std::string_view text) = 0;
    virtual int question(std::string_view text) = 0;
    virtual int prompt_text(std::string_view caption, std::string_view initial) = 0;
    virtual int prompt_number(std::string_view caption, double initial) = 0;
    virtual int open_file(std::string_view pattern) = 0;
    virtual bool open() const = 0;     // a dialog is being shown
    virtual bool holding() const = 0;  // a modal message box waits for its answer
};

// ---- Replies ---------------------------------------------------------------------------------

enum class ReplyType { storage, dialog, system, social, ad };

/// An answer that arrived between two frames. Which fields mean something depends on the type.
struct Reply {
    ReplyType type = ReplyType::storage;
    int id = -1;        // the request's id
    int status = 0;     // storage: 0 done, -1 failed; dialog: 1 accepted, 0 refused
    int error = 0;      // storage: the platform's error code when status is -1
    std::string event;  // system, social and ad events: the event's name
    std::string text;   // storage load: the file's text; dialog: the text typed
    double value = 0;   // dialog: the number typed; other events: their number
};

// ---- The rest of the machine -----------------------------------------------------------------

struct Date {
    int year = 2000, month = 1, day = 1;
    int week_of_year() const;
};

class Machine {
  public:
    virtual ~Machine() = default;
    virtual Date today() const = 0;
    /// Opens a document in the system's viewer, without a shell.
    virtual bool open_document(std::string_view path) = 0;
    virtual void vibrate(int slot, double left, double right) = 0;
    /// The system's named values (for instance the confirm-button assignment).
    virtual std::optional<double> system_value(std::string_view name) const = 0;
    virtual void quit() = 0;
    /// Waits for the display's refresh before showing a frame, or not (a setting of the game).
    virtual void set_vsync(bool) {}
};

/// Text measurement for fonts that the platform renders (TrueType).
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual int width(int font_file, int size, std::string_view utf8) const = 0;
};

}  // namespace rt
