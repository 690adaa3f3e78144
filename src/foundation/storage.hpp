#pragma once
// The storage: the game's small INI files, kept in one save group that the platform saves and
// loads off the frame thread. One instance lives for the whole program.
//
// A writer claims the storage, queues its keys and starts the request in one handler:
//
//     if (store.async_ini_clear_operations()) {
//         store.async_ini_add_operation("progress", "hero1", 1);
//         store.async_ini_start_saving("progress.ini");
//     }  // else: keep the request and claim again next frame
//
// A saver then waits for `saving` to go false; a loader waits for `loading` to go false, copies
// `ini_file_result` and sets `free` to true itself.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ini.hpp"
#include "foundation/object.hpp"

namespace hk {

inline constexpr std::string_view save_group = "asyncsavegroup";
/// The path by which other parts read, test and delete a file of the group directly.
std::string save_group_path(std::string_view file);

class obj_load_save final : public Kind<obj_load_save, Object> {
  public:
    bool free = true;
    bool save_now = false;
    bool load_now = false;
    bool saving = false;
    bool loading = false;
    std::string ini_file_name;
    int ini_file_operations = 0;
    std::vector<std::string> ini_file_sections;
    std::vector<std::string> ini_file_keys;
    std::vector<IniValue> ini_file_values;
    std::vector<std::string> ini_file_result;
    int save_request = -1;
    int load_request = -1;
    int xbox_signed_in = 0;
    /// A settings save whose claim was refused, made as soon as the storage is free.
    bool settings_save_waiting = false;

    /// The claim: empties the queue and answers true while the storage is free.
    bool async_ini_clear_operations();
    void async_ini_add_operation(std::string_view section, std::string_view key, IniValue value);
    void async_ini_start_saving(std::string_view file_name);
    void async_ini_start_loading(std::string_view file_name);

    /// At the program's end: a save that waits for the storage's next step, or a settings save
    /// that waits for the storage to be free, is handed to the platform now, so that it is written.
    void finish_before_exit();

    void on_create() override;
    void step_begin() override;
    void step() override;
    void on_reply(const rt::Reply& reply) override;
    void draw_overlay(rt::Painter& painter) override;

  private:
    Timer sign_in_check{this, 0, &obj_load_save::check_sign_in};

    void read_confirm_button();
    void check_sign_in();
    void handle_sign_in_button();
    void handle_sign_in_event(std::string_view event);
    void start_save();
    void start_load();
    void fail(const rt::Reply& reply);
    void end_save();
    void clear_queue();
};

}  // namespace hk
