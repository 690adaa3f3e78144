/*
 * Runs the game's INI saves and loads one at a time through a queue of section, key and value. A
 * caller clears the queue, adds its operations and asks for a save or load; a later step starts
 * the request, and the storage reply ends it. A finished save frees the storage by itself, but
 * after a load the loader takes the results and then frees it. The same object also picks the
 * confirm button at the start and, on the Universal Windows Platform, holds the game in a waiting
 * scene until a user has signed in.
 */
#include "foundation/storage.hpp"

#include "foundation/console.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "foundation/settings.hpp"
#include "foundation/texts.hpp"

namespace hk {

namespace {
constexpr std::string_view sign_in_caption = "CONNECTING TO XBOX LIVE...";
constexpr double sign_in_caption_x = 32, sign_in_caption_y = 4;

// Null for an unlisted code means that fail shows no debug message, though its error dialog still
// appears.
const char* error_description(int code) {
    switch (code) {
        case 1001:
            return "user cancelled operation";
        case 1002:
            return "slot contained corrupt data";
        case 1003:
            return "out of space on device";
        default:
            return nullptr;
    }
}
}  // namespace

std::string save_group_path(std::string_view file) {
    return std::string(save_group) + "/" + std::string(file);
}

// ---- The protocol -----------------------------------------------------------------------------

bool obj_load_save::async_ini_clear_operations() {
    // Refusing while busy protects the queue, which a running load still needs when its reply
    // arrives.
    if (!free) return false;
    clear_queue();
    return true;
}

// The three lists grow together, so one index names one operation. The value is what a save
// stores, and what a load answers when the key is absent.
void obj_load_save::async_ini_add_operation(std::string_view section, std::string_view key, IniValue value) {
    ini_file_sections.emplace_back(section);
    ini_file_keys.emplace_back(key);
    ini_file_values.push_back(std::move(value));
    ini_file_operations = static_cast<int>(ini_file_keys.size());
}

void obj_load_save::async_ini_start_saving(std::string_view file_name) {
    ini_file_name = file_name;
    // Only marks the request; step starts it once nothing else is running. Clearing free at once
    // keeps other callers from touching the queue meanwhile.
    save_now = true;
    free = false;
}

void obj_load_save::async_ini_start_loading(std::string_view file_name) {
    ini_file_name = file_name;
    load_now = true;
    free = false;
}

void obj_load_save::clear_queue() {
    ini_file_operations = 0;
    ini_file_sections.clear();
    ini_file_keys.clear();
    ini_file_values.clear();
}

// ---- Creation and the sign-in wait -----------------------------------------------------------

void obj_load_save::on_create() {
    persistent = true;
    read_confirm_button();
    if (globals().system == System::uwp) {
        xbox_signed_in = 0;
        // The caption needs a font before the texts are loaded.
        if (!globals().sprite_font.valid()) init_font(world());
        world().goto_scene(r_xbox);
        sign_in_check.start(1);
    } else {
        world().goto_scene(r_init);
    }
}

void obj_load_save::read_confirm_button() {
    Globals& g = globals();
    if (auto assignment = world().machine().system_value("enter_button_assign")) {
        g.has_button_to_use = true;
        g.buttonToUse = *assignment;
    }
    // The buttons swap only on a PS4 that reports the value 0. A missing value or any other keeps
    // face1 as confirm.
    bool swapped = g.system == System::ps4 && g.has_button_to_use && g.buttonToUse == 0;
    g.enter_button = swapped ? rt::gp::face2 : rt::gp::face1;
    g.cancel_button = swapped ? rt::gp::face1 : rt::gp::face2;
}

// The timer restarts itself until the sign-in event has set the flag, then the game moves on.
void obj_load_save::check_sign_in() {
    if (xbox_signed_in == 0)
        sign_in_check.start(1);
    else
        world().goto_scene(r_init);
}

void obj_load_save::handle_sign_in_button() {
    SignIn* sign_in = globals().services ? globals().services->sign_in : nullptr;
    if (!sign_in || !input().gamepads[0].released(rt::gp::face1)) return;
    int user = sign_in->first_user();
    globals().user_id = user;
    if (!sign_in->signed_in(user)) sign_in->show_account_picker();
}

void obj_load_save::handle_sign_in_event(std::string_view event) {
    SignIn* sign_in = globals().services ? globals().services->sign_in : nullptr;
    if (!sign_in) return;
    if (event == event_user_signed_in) {
        globals().user_id = sign_in->first_user();
        sign_in->bind_save_data(globals().user_id);
        // Set last, after the save data is bound to the user, because this flag lets check_sign_in
        // leave the waiting scene.
        xbox_signed_in = 1;
    } else if (event == event_user_sign_in_failed || event == event_user_signed_out) {
        // The flag is left alone, so a wait still in progress goes on and the button can open the
        // picker again.
        sign_in->bind_save_data(-1);
    }
}

// ---- Every frame -------------------------------------------------------------------------------

void obj_load_save::step_begin() {
    // A settings save that found the storage busy, perhaps in a scene that is gone by now.
    if (settings_save_waiting) async_settings_save(world());
}

void obj_load_save::step() {
    SignIn* sign_in = globals().services ? globals().services->sign_in : nullptr;
    if (globals().system == System::uwp && sign_in && sign_in->suspending()) sign_in->allow_suspend();
    if (world().scene() == r_xbox) handle_sign_in_button();
    // One request at a time; a new one stays marked until the reply to the current one has come.
    // If both are marked, the save goes first.
    if (saving || loading) return;
    if (save_now)
        start_save();
    else if (load_now)
        start_load();
}

void obj_load_save::finish_before_exit() {
    // The order matters: this call queues the waiting settings and sets save_now, so the next line
    // can start that save at once instead of in a later step.
    if (settings_save_waiting && free) async_settings_save(world());
    if (save_now && !saving && !loading) start_save();
}

void obj_load_save::start_save() {
    save_now = false;
    // The text is built from the queue alone, not merged with what the file held, so a caller must
    // queue every key it wants in it.
    IniFile ini;
    for (std::size_t i = 0; i < ini_file_keys.size(); ++i)
        ini.write(ini_file_sections[i], ini_file_keys[i], ini_file_values[i]);
    save_request = world().save_groups().save(save_group, ini_file_name, ini.text());
    saving = true;
}

void obj_load_save::start_load() {
    load_now = false;
    // The queue stays filled, as on_reply needs its keys and defaults to read the answer.
    load_request = world().save_groups().load(save_group, ini_file_name);
    loading = true;
}

void obj_load_save::on_reply(const rt::Reply& reply) {
    if (reply.type == rt::ReplyType::system) {
        handle_sign_in_event(reply.event);
        return;
    }
    if (reply.type != rt::ReplyType::storage) return;
    // The id alone is not enough: it keeps its last value after a request ends, so the flag must
    // also show that one is under way.
    bool ours_saved = reply.id == save_request && saving;
    bool ours_loaded = reply.id == load_request && loading;
    if (!ours_saved && !ours_loaded) return;
    if (reply.status == -1) {
        fail(reply);
        return;
    }
    if (ours_saved) {
        end_save();
        return;
    }
    // The buffer holds a zero-terminated text.
    std::string_view text = reply.text;
    // Without a zero, find gives npos and the whole text is kept.
    text = text.substr(0, text.find('\0'));
    IniFile ini = IniFile::parse(text);
    // At least one result exists even for an empty queue, so reading the first is always possible.
    ini_file_result.assign(std::max<std::size_t>(1, ini_file_keys.size()), "-1");
    // A key missing from the file gives its queued default as text: a default of 70 comes back as
    // "70".
    for (std::size_t i = 0; i < ini_file_keys.size(); ++i)
        ini_file_result[i] = ini.read(ini_file_sections[i], ini_file_keys[i], ini_file_values[i].as_text());
    // free stays false here, which keeps other callers out until the loader has taken the results
    // and released the storage.
    loading = false;
    clear_queue();
}

void obj_load_save::end_save() {
    saving = false;
    clear_queue();
    free = true;
}

void obj_load_save::fail(const rt::Reply& reply) {
    if (const char* description = error_description(reply.error)) show_debug_message(*this, description);
    world().dialogs().modal_message("error");
    // Must be worked out before the flags are cleared, since it depends on saving.
    bool was_save = reply.id == save_request && saving;
    saving = false;
    loading = false;
    if (was_save) {
        clear_queue();
        free = true;
        return;
    }
    // A failed load answers with the queued defaults, so that every loader gets usable values;
    // the loader still releases the storage itself.
    ini_file_result.assign(std::max<std::size_t>(1, ini_file_keys.size()), "-1");
    for (std::size_t i = 0; i < ini_file_values.size(); ++i)
        ini_file_result[i] = ini_file_values[i].as_text();
    clear_queue();
}

void obj_load_save::draw_overlay(rt::Painter& painter) {
    if (world().scene() != r_xbox || xbox_signed_in != 0) return;
    painter.font = globals().sprite_font;
    painter.colour = rt::white;
    painter.alpha = 1;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    painter.text(sign_in_caption_x, sign_in_caption_y, sign_in_caption);
}

}  // namespace hk
