/*
 * Gives the runtime devices that need no disk, speakers or windows, and leaves their records and
 * settings public so that a test can prepare and inspect them. Dialogs and save groups return an
 * id at once and post the result to the world as a reply with the same id. Both reach the world
 * through the pointer in FakeDevices, which is null until the test's world exists and must be set
 * before the first save or load. Save groups keep their data in the same memory files that the
 * game reads directly.
 */
#pragma once
// Stand-ins for the devices, for tests: files in memory, sound that only remembers what it was
// asked to play, dialogs that are answered at once, and a save group that answers in the frame
// after a request.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "runtime/world.hpp"

namespace hk::testing {

// Gives a path the one spelling used as a map key: ".\save\a.ini" becomes "save/a.ini".
// Backslashes are turned first, or a leading ".\" would not be recognised. Upper and lower case
// stay distinct.
inline std::string normalise_path(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (p.starts_with("./")) p.erase(0, 2);
    return p;
}

// Two layers of files: a written file hides a shipped one of the same name, and writing or
// removing never touches the shipped layer. Tests that fill the maps directly must use normalised
// keys, since only the path asked for is normalised.
class MemoryFiles final : public rt::Files {
  public:
    std::map<std::string, std::string> save_area;  // written by the game
    std::map<std::string, std::string> program;    // shipped with the game
    // Makes write fail, and with it copy and the saves of InstantSaveGroups; remove still works.
    bool refuse_writes = false;

    std::optional<std::string> read(std::string_view path) const override {
        std::string p = normalise_path(path);
        if (auto it = save_area.find(p); it != save_area.end()) return it->second;
        if (auto it = program.find(p); it != program.end()) return it->second;
        return std::nullopt;
    }
    bool exists(std::string_view path) const override { return read(path).has_value(); }
    bool write(std::string_view path, std::string_view contents) override {
        if (refuse_writes) return false;
        save_area[normalise_path(path)] = std::string(contents);
        return true;
    }
    // False for a file that is only shipped. Removing a written file brings the shipped one of
    // that name back into view.
    bool remove(std::string_view path) override { return save_area.erase(normalise_path(path)) > 0; }
    bool copy(std::string_view from, std::string_view to) override {
        // The source may lie in either layer, but the copy lands in the save area.
        auto text = read(from);
        return text && write(to, *text);
    }
    // Lists the files directly inside a folder, without the folder's name, ignoring case in the
    // suffix. For "levels" and ".TXT", "levels/a.txt" gives "a.txt", while "levels/old/b.txt" is
    // passed over.
    std::vector<std::string> list(std::string_view folder, std::string_view suffix) const override {
        std::string prefix = normalise_path(folder);
        // Without the closing "/", the folder "save" would also match "saves/a.ini".
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        std::vector<std::string> names;
        auto upper = [](std::string s) {
            // toupper is undefined for negative values, which a plain char may hold for bytes
            // beyond ASCII.
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        for (const auto* files : {&save_area, &program})
            for (auto& [path, _] : *files) {
                if (!path.starts_with(prefix)) continue;
                std::string name = path.substr(prefix.size());
                if (name.find('/') != std::string::npos) continue;
                if (!upper(name).ends_with(upper(std::string(suffix)))) continue;
                // A name present in both layers is listed once.
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            }
        std::sort(names.begin(), names.end(),
                  [&](const auto& a, const auto& b) { return upper(a) < upper(b); });
        return names;
    }
    /// Like the real folders': with their closing "/".
    std::string working_directory() const override { return "/saves/"; }
    std::string data_folder() const override { return "/game/"; }
};

/// Remembers what was played. Every sound lasts `length_frames` frames unless it loops.
class RecordingAudio final : public rt::Audio {
  public:
    struct Voice {
        rt::SoundId sound;
        bool loop;
        double gain, pitch;
        int frames_left;
        bool playing = true;
    };
    std::vector<std::string> loaded;  // paths, by sound id
    std::vector<Voice> voices;        // by voice id, in the order started
    int length_frames = 120;

    rt::SoundId load(const std::string& path) override {
        // Loading the same path again gives a new id; nothing is shared.
        loaded.push_back(path);
        return rt::SoundId{static_cast<int>(loaded.size()) - 1};
    }
    rt::VoiceId play(rt::SoundId sound, bool loop, double gain, double pitch) override {
        // Voices are never taken out of the list, so an id stays a valid index and started() still
        // knows the sounds that have ended. The length is fixed here, and a later change of
        // `length_frames` affects new voices only.
        voices.push_back({sound, loop, gain, pitch, length_frames});
        return rt::VoiceId{static_cast<int>(voices.size()) - 1};
    }
    void stop(rt::VoiceId v) override {
        if (v.valid() && static_cast<std::size_t>(v.id) < voices.size())
            voices[static_cast<std::size_t>(v.id)].playing = false;
    }
    void stop_sound(rt::SoundId s) override {
        for (Voice& v : voices)
            if (v.sound == s) v.playing = false;
    }
    void stop_all() override {
        for (Voice& v : voices) v.playing = false;
    }
    bool is_playing(rt::SoundId s) const override {
        return std::any_of(voices.begin(), voices.end(),
                           [&](const Voice& v) { return v.playing && v.sound == s; });
    }
    bool is_playing(rt::VoiceId v) const override {
        return v.valid() && static_cast<std::size_t>(v.id) < voices.size() &&
               voices[static_cast<std::size_t>(v.id)].playing;
    }
    void set_gain(rt::SoundId s, double gain) override {
        // Changes the voices playing now; a later play of the same sound starts with its own gain.
        for (Voice& v : voices)
            if (v.playing && v.sound == s) v.gain = gain;
    }
    void update() override {
        // The order of the tests matters: the countdown runs only for voices that play and do not
        // loop. A voice of 2 frames stops in the second update.
        for (Voice& v : voices)
            if (v.playing && !v.loop && --v.frames_left <= 0) v.playing = false;
    }
    /// The paths of the sounds started, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> out;
        for (const Voice& v : voices) out.push_back(loaded[static_cast<std::size_t>(v.sound.id)]);
        return out;
    }
};

/// Answers every message at once and every question with `answer`; remembers the texts.
class RecordingDialogs final : public rt::Dialogs {
  public:
    // Keeps a reference to the pointer, not its value, so a world set later is seen.
    explicit RecordingDialogs(rt::World*& world) : world_(world) {}
    std::vector<std::string> shown;
    std::vector<std::string> shown_modal;  // those of `shown` that held the game
    // Goes out with the question itself, so it must be set before the game asks. `typed` and
    // `number` are sent with every reply, whatever was asked.
    int answer = 1;
    std::string typed;
    double number = 0;

    int message(std::string_view text) override { return reply(text); }
    int modal_message(std::string_view text) override {
        shown_modal.emplace_back(text);
        return reply(text);
    }
    int question(std::string_view text) override { return reply(text); }
    int prompt_text(std::string_view caption, std::string_view) override { return reply(caption); }
    int prompt_number(std::string_view caption, double) override { return reply(caption); }
    int open_file(std::string_view pattern) override { return reply(pattern); }
    bool open() const override { return false; }
    bool holding() const override { return false; }

  private:
    int reply(std::string_view text) {
        shown.emplace_back(text);
        int id = next_id_++;
        // Without a world the text is still remembered and an id returned, but no reply follows.
        if (world_) world_->post_reply({rt::ReplyType::dialog, id, answer, 0, "", typed, number});
        return id;
    }
    rt::World*& world_;
    // Dialog and storage ids both count from 1, so only type and id together identify a reply.
    int next_id_ = 1;
};

/// Writes through to the files at once and answers in the next frame.
class InstantSaveGroups final : public rt::SaveGroups {
  public:
    InstantSaveGroups(rt::World*& world, rt::Files& files) : world_(world), files_(files) {}
    bool fail = false;
    int save(std::string_view group, std::string_view file, std::string contents) override {
        int id = next_id_++;
        // With `fail` set the files are not touched at all.
        bool ok = !fail && files_.write(std::string(group) + "/" + std::string(file), contents);
        world_->post_reply({rt::ReplyType::storage, id, ok ? 0 : -1, ok ? 0 : 1003, "", "", 0});
        return id;
    }
    int load(std::string_view group, std::string_view file) override {
        int id = next_id_++;
        // A missing file and a forced failure give the same reply, status -1 with empty text. An
        // empty file that exists answers with status 0. Group "g" and file "a.ini" are read from
        // "g/a.ini".
        auto text = fail ? std::nullopt : files_.read(std::string(group) + "/" + std::string(file));
        world_->post_reply(
            {rt::ReplyType::storage, id, text ? 0 : -1, text ? 0 : 1002, "", text.value_or(""), 0});
        return id;
    }
    // Nothing is ever left waiting, as save has already written.
    void flush() override {}

  private:
    rt::World*& world_;
    rt::Files& files_;
    int next_id_ = 1;
};

// The date stands still unless a test changes it, so results that depend on the day can be
// repeated.
class FixedMachine final : public rt::Machine {
  public:
    rt::Date date{2026, 3, 14};
    std::map<std::string, double> values;
    bool quit_asked = false;
    std::vector<bool> vsync_set;  // every vertical sync the display was set to, in order
    rt::Date today() const override { return date; }
    bool has_viewer = true;
    std::vector<std::string> documents;  // every document the game asked to open, in order
    bool open_document(std::string_view path) override {
        documents.emplace_back(path);
        // The request is recorded even when `has_viewer` is false and the game is told that
        // nothing opened.
        return has_viewer;
    }
    void vibrate(int, double, double) override {}
    std::optional<double> system_value(std::string_view name) const override {
        // A name the test has not set yields no value, which the game can tell from a value of 0.
        auto it = values.find(std::string(name));
        return it == values.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void quit() override { quit_asked = true; }
    void set_vsync(bool on) override { vsync_set.push_back(on); }
};

/// All the stand-ins together, wired to one world.
struct FakeDevices {
    rt::World* world = nullptr;
    MemoryFiles files;
    RecordingAudio audio;
    RecordingDialogs dialogs{world};
    InstantSaveGroups save_groups{world, files};
    FixedMachine machine;
    // Hands out pointers to the members, so this object has to outlive the world that uses them.
    rt::Devices devices() { return {&audio, &files, &save_groups, &dialogs, &machine, nullptr}; }
};

}  // namespace hk::testing
