/*
 * Turns a running game into flat key and value text and back again. Saving queues each value on
 * the storage object and then starts an asynchronous write. Continuing goes the other way: the
 * file is parsed and checked as a whole by run_save_fault, and then two restoring steps copy it
 * into the game, the castle, the globals and the hero. Those steps do hardly any checking of their
 * own, so they must be given a save that has passed the check. A key that is added has to be
 * handled in the writer, the check and one of the restoring steps. The last step deletes the file,
 * which is why a save can be continued once.
 */
#include "castle/run_save.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "castle/run.hpp"
#include "enemies/roster.hpp"
#include "foundation/scenes.hpp"
#include "foundation/storage.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
// Stands for "none" in the keys "shield" and "max_armor_real". It is also their fallback, so a
// save without these keys restores no shield and no armour instead of reading them as 0.
constexpr int no_equipment = -2;
// Bounds the loop over the orb-read rooms in the check, so a huge "coordinates_length" is refused
// before any of its keys are looked up.
constexpr int most_orb_reads = 10000;

// The world's context is an untyped pointer, so this cast holds only for a world whose context was
// set to a Globals.
Globals& globals_of(rt::World& world) {
    return *static_cast<Globals*>(world.context());
}

/// A number as the save writes it: whole numbers plain, others with at least two decimals.
std::string number_text(double value) {
    // parse_number refuses infinities and NaN, so writing one as it is would make the whole save
    // unplayable; 0 keeps it readable.
    if (!std::isfinite(value)) return "0";
    // 20.0 becomes "20". From 1e15 upward the general format below takes over.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return fmt::format("{:.0f}", value);
    // fmt gives the shortest text that reads back as the same double, so nothing is lost in a save
    // and restore. The padding then turns "0.5" into "0.50" and leaves "0.125" alone; a text with
    // an exponent is not padded.
    std::string text = fmt::format("{}", value);
    const std::size_t point = text.find('.');
    if (point != std::string::npos && text.find('e') == std::string::npos)
        while (text.size() - point - 1 < 2) text += '0';
    return text;
}

// Accepts a text only when all of it is one finite number, apart from spaces around it: " 12 "
// gives 12, while "12a" and an empty text give nothing.
std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer catches trailing characters, which from_chars would leave unread without an
    // error. The finite test is needed because from_chars also reads "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The writer, the check and the restore all build their numbered keys here, so they agree on the
// form: "blade" and 2 give "blade2".
std::string indexed(std::string_view key, int i) {
    return fmt::format("{}{}", key, i);
}

// The hero's fields that the save keeps, in the order it writes them.
struct HeroField {
    // Both the key in the file and the member it fills, so that one table can drive writing and
    // reading.
    std::string_view key;
    double o_hero::*field;
};
// hrk_save and load_game_last_part both walk this table, so an entry added here is saved and
// restored at once. The check has its own list of keys and needs the new key as well. The order is
// the order in the file, and "spd" also marks where the cooldown keys go.
constexpr std::array<HeroField, 8> hero_numbers{{{"hp_max", &o_hero::hp_max},
                                                 {"hp", &o_hero::hp},
                                                 {"mp_max", &o_hero::mp_max},
                                                 {"mp", &o_hero::mp},
                                                 {"hp_shield", &o_hero::hp_shield},
                                                 {"spd", &o_hero::spd},
                                                 {"spd_real", &o_hero::spd_real},
                                                 {"hp_max_real", &o_hero::hp_max_real}}};

// Both bounds are included, and a fraction such as 2.5 fails, so a value that passes loses nothing
// when it is later cast to int.
bool inside(double value, double low, double high) {
    return value >= low && value <= high && value == std::floor(value);
}
}  // namespace

double SaveFile::number(std::string_view key, double fallback) const {
    const std::string* value = ini.find(run_save_section, key);
    if (!value) return fallback;
    // A malformed value falls back as quietly as a missing one; code that must tell them apart has
    // to look at the raw text, as number_ok does in run_save_fault.
    return parse_number(*value).value_or(fallback);
}

std::string SaveFile::text(std::string_view key) const {
    const std::string* value = ini.find(run_save_section, key);
    return value ? *value : std::string{};
}

bool run_save_exists(rt::World& world) {
    return world.files().exists(save_group_path(run_save_file));
}

// A missing file and a faulty one give the same empty result. The reason is not passed on, which
// is why refuse_run_save reads the file again to find it.
std::optional<SaveFile> open_run_save(rt::World& world) {
    std::optional<std::string> text = world.files().read(save_group_path(run_save_file));
    if (!text) return std::nullopt;
    SaveFile save{IniFile::parse(*text)};
    if (run_save_fault(save)) return std::nullopt;
    return save;
}

// Stops at the first fault and returns a short phrase, which refuse_run_save puts in brackets in
// the player's message. The save and the running game are left untouched.
std::optional<std::string> run_save_fault(const SaveFile& save) {
    // A missing key passes here; only a value that is present and unreadable fails.
    auto number_ok = [&](std::string_view key) {
        const std::string* value = save.ini.find(run_save_section, key);
        return !value || parse_number(*value).has_value();
    };
    // The fallback has to lie in the range too, and that decides whether a key is required. A
    // missing "xx" reads as 0 and fails the range from 1, while a missing "progress" reads as 0
    // and passes.
    auto whole_in = [&](std::string_view key, double low, double high, double fallback = 0) {
        return number_ok(key) && inside(save.number(key, fallback), low, high);
    };
    for (std::string_view key : {"xx", "yy", "zz", "xx_start", "yy_start", "zz_start"})
        if (!whole_in(key, 1, castle_width))
            return fmt::format("the room \"{}\" lies outside the castle", key);
    if (!whole_in("class_selected", 1, 6)) return std::string("no hero class");
    if (!whole_in("ability", no_ability, ability_count - 1)) return std::string("no ability");
    if (!whole_in("progress", 0, progress_max)) return std::string("the progress");
    // The blade range matters because load_game_last_part casts the number straight to a Fragment.
    // The blade_stat only has to be a number.
    for (int i = 0; i < sword_slots; ++i) {
        if (!whole_in(indexed("blade", i), 0, 3) || !number_ok(indexed("blade_stat", i)) ||
            !whole_in(indexed("artefact", i), 0, 1))
            return fmt::format("sword slot {}", i);
    }
    // The range runs from -2 to 5, but only -2 for no shield and 1 to 5 are meant, so -1 and 0 are
    // turned away separately. A missing key counts as -2 and passes.
    if (!whole_in("shield", no_equipment, 5, no_equipment) || save.number("shield", no_equipment) == -1 ||
        save.number("shield", no_equipment) == 0)
        return std::string("the shield");
    if (!number_ok("max_armor_real") || save.number("max_armor_real", no_equipment) < no_equipment)
        return std::string("the armour");
    for (int i = 0; i < monster_list_size; ++i)
        if (!number_ok(indexed("monster_killcount", i)) || save.number(indexed("monster_killcount", i)) < 0)
            return std::string("the kill counts");
    // For these keys only the form is checked, not the range. Any of them may be missing, and
    // number() then gives its fallback.
    for (std::string_view key : {"money",
                                 "gems",
                                 "hp_max",
                                 "hp",
                                 "mp_max",
                                 "mp",
                                 "hp_shield",
                                 "cd",
                                 "cd_max",
                                 "spd",
                                 "spd_real",
                                 "hp_max_real",
                                 "mp_max_real",
                                 "armor",
                                 "max_armor",
                                 "points_durability",
                                 "points_dexterity",
                                 "points_speed",
                                 "hero_x",
                                 "hero_y",
                                 "last_death_rob",
                                 "last_death_x",
                                 "last_death_y",
                                 "last_death_z",
                                 "artefact_bluefire",
                                 "artefact_goldsign",
                                 "seed"})
        if (!number_ok(key)) return fmt::format("\"{}\" is not a number", key);

    // A scratch castle takes the trial reading, so a faulty save never touches the real one. It
    // uses the same read_grid as restoration, and a grid whose key is missing is no fault.
    Castle castle;
    for (int floor = 1; floor <= castle_floors; ++floor)
        for (std::string_view name : grid_names) {
            const std::string* value = save.ini.find(run_save_section, fmt::format("{}{}", name, floor));
            if (value && !read_grid(castle, name, floor, *value))
                return fmt::format("the grid {}{}", name, floor);
        }
    // The boss and start rooms are copied in before castle_cells_valid is asked, because it judges
    // the castle as a whole.
    castle.boss_floor = static_cast<int>(save.number("boss_floor"));
    castle.boss1_x = static_cast<int>(save.number("boss1_x"));
    castle.boss1_y = static_cast<int>(save.number("boss1_y"));
    castle.boss2_floor = static_cast<int>(save.number("boss2_floor"));
    castle.boss2_x = static_cast<int>(save.number("boss2_x"));
    castle.boss2_y = static_cast<int>(save.number("boss2_y"));
    castle.xx_start = static_cast<int>(save.number("xx_start"));
    castle.yy_start = static_cast<int>(save.number("yy_start"));
    castle.zz_start = static_cast<int>(save.number("zz_start"));
    if (!castle_cells_valid(castle)) return std::string("the boss rooms");

    // Parsed with the same arguments as in restoration, so a list accepted here is read the same
    // way there.
    std::optional<std::vector<int>> unlocked = parse_list(save.text("unlocked_enemies"), 0, 1000);
    if (!unlocked) return std::string("the unlocked kinds");
    for (int kind : *unlocked) {
        // A kind must be in the starting or the lockable list. Counting it in the saved list also
        // refuses duplicates: a kind listed twice is caught at its first place.
        const bool known =
            std::find(starting_enemies.begin(), starting_enemies.end(), kind) != starting_enemies.end() ||
            std::find(lockable_enemies.begin(), lockable_enemies.end(), kind) != lockable_enemies.end();
        if (!known || std::count(unlocked->begin(), unlocked->end(), kind) > 1)
            return std::string("the unlocked kinds");
    }
    // Must come before the cast and the loop below, which take the count as it is.
    if (!whole_in("coordinates_length", 0, most_orb_reads)) return std::string("the orb memory");
    const int reads = static_cast<int>(save.number("coordinates_length"));
    // Floors count from 1, columns and rows from 0. A room whose floor key is missing therefore
    // reads as floor 0 and fails, while a missing column or row reads as 0 and passes.
    for (int i = 0; i < reads; ++i)
        if (!whole_in(indexed("coordinates_z", i), 1, castle_floors) ||
            !whole_in(indexed("coordinates_x", i), 0, castle_width - 1) ||
            !whole_in(indexed("coordinates_y", i), 0, castle_height - 1))
            return fmt::format("orb-read room {}", i);
    return std::nullopt;
}

void refuse_run_save(rt::World& world) {
    const std::string path = save_group_path(run_save_file);
    // Stays the reason when the second reading fails or finds no fault; otherwise the phrase from
    // run_save_fault replaces it.
    std::string why = "the file cannot be read";
    if (std::optional<std::string> text = world.files().read(path)) {
        if (std::optional<std::string> fault = run_save_fault(SaveFile{IniFile::parse(*text)})) why = *fault;
    }
    // The copy has to come before the removal, or there would be nothing left to keep. With the
    // original gone, run_save_exists no longer reports a run to continue.
    world.files().copy(path, save_group_path(run_save_damaged_file));
    world.files().remove(path);
    world.dialogs().message(fmt::format("The saved run cannot be continued ({}). It was kept as {}.", why,
                                        run_save_damaged_file));
    globals_of(world).game_loaded = false;
    world.goto_scene(r_title);
}

// Returns before queueing anything when there is no storage object or it will not clear its
// operations, so the call can simply be repeated. True means that the save was started, not that
// it has reached the disk.
bool hrk_save(o_game& game) {
    obj_load_save* store = game.find<obj_load_save>();
    if (!store || !store->async_ini_clear_operations()) return false;
    Globals& g = game.globals();
    auto put = [&](std::string_view key, const IniValue& value) {
        store->async_ini_add_operation(run_save_section, key, value);
    };
    // Sends numbers through number_text, so that they come out in a form parse_number can read
    // back.
    auto put_number = [&](std::string_view key, double value) { put(key, number_text(value)); };
    const Castle& c = game.castle;

    put("seed", g.seed);
    put("class_selected", g.class_selected);
    put_number("boss_floor", c.boss_floor);
    put_number("boss1_x", c.boss1_x);
    put_number("boss1_y", c.boss1_y);
    put_number("boss2_floor", c.boss2_floor);
    put_number("boss2_x", c.boss2_x);
    put_number("boss2_y", c.boss2_y);
    put_number("progress", game.progress);
    put_number("money", game.money);
    put_number("xx", game.xx);
    put_number("yy", game.yy);
    put_number("zz", game.zz);
    put_number("xx_start", c.xx_start);
    put_number("yy_start", c.yy_start);
    put_number("zz_start", c.zz_start);
    // The final fight restarts at its portal, so a sword the villain took is saved whole.
    const bool stolen = !game.sword_exists;
    for (int i = 0; i < sword_slots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // For a stolen sword the slots' real contents are ignored: each is written as assembled
        // with a stat of 0.5. On loading, blade_complite therefore comes out true. The artefacts
        // are still written from the game.
        put_number(indexed("blade", i),
                   stolen ? static_cast<int>(Fragment::assembled) : static_cast<int>(game.blade[slot]));
        put_number(indexed("blade_stat", i), stolen ? 0.5 : game.blade_stat[slot]);
        put_number(indexed("artefact", i), game.artefact[slot]);
    }
    put_number("artefact_bluefire", game.artefact_bluefire ? 1 : 0);
    put_number("artefact_goldsign", game.artefact_goldsign ? 1 : 0);
    put_number("ability", game.ability);
    const o_hero* h = game.hero.get();
    // Stands in when there is no hero, so that the hero's keys are written all the same. It needs
    // a name because the reference below may be bound to it until the end of the function.
    o_hero none;
    const o_hero& hero = h ? *h : none;
    for (auto [key, field] : hero_numbers) {
        // The cooldowns are restored through a cast to int, so they are handled outside the table
        // of double members and slipped in before "spd".
        if (key == "spd") {
            put_number("cd", hero.cd);
            put_number("cd_max", hero.cd_max);
        }
        put_number(key, hero.*field);
    }
    put_number("mp_max_real", hero.mp_max_real);
    put_number("gems", game.gems);
    const SavedArmour armour = game.armour_to_save();
    put_number("max_armor_real", armour.max_armor_real);
    put_number("points_durability", armour.points_durability);
    put_number("points_dexterity", armour.points_dexterity);
    put_number("points_speed", armour.points_speed);
    put_number("armor_wtf", 0);
    put_number("armor", armour.armor);
    put_number("max_armor", armour.max_armor);
    put_number("shield", game.shield_to_save());
    put_number("last_death_rob", g.last_death.rob);
    put_number("last_death_x", g.last_death.x);
    put_number("last_death_y", g.last_death.y);
    put_number("last_death_z", g.last_death.z);
    put_number("hero_x", hero.x);
    put_number("hero_y", hero.y);
    for (int i = 0; i < monster_list_size; ++i)
        put_number(indexed("monster_killcount", i), g.monster_killcount[static_cast<std::size_t>(i)]);
    put("unlocked_enemies", list_text(g.unlocked_enemies));
    // The count tells the readers how many numbered keys to expect: two rooms give a length of 2
    // and keys ending in 0 and 1.
    put("coordinates_length", static_cast<int>(game.coordinates.size()));
    for (std::size_t i = 0; i < game.coordinates.size(); ++i) {
        const Cell read = game.coordinates[i];
        put_number(indexed("coordinates_z", static_cast<int>(i)), read.floor);
        put_number(indexed("coordinates_x", static_cast<int>(i)), read.column);
        put_number(indexed("coordinates_y", static_cast<int>(i)), read.row);
    }
    for (const auto& [key, text] : castle_grid_entries(c)) put(key, text);
    // Comes after the last put, so that the whole run is queued when saving starts.
    store->async_ini_start_saving(run_save_file);
    return true;
}

bool o_game::hrk_save() {
    // The namespace is needed: a bare hrk_save would find this member, which takes no argument,
    // and not the free function.
    return hk::hrk_save(*this);
}

// Expects a save that run_save_fault has passed: the results of read_grid are ignored here and the
// room count is used without a bound.
void restoration(o_game& game, const SaveFile& save) {
    Globals& g = game.globals();
    g.unlocked_enemies = parse_list(save.text("unlocked_enemies"), 0, 1000).value_or(std::vector<int>{});
    Castle& c = game.castle;
    // A grid without a key is skipped below and keeps what clear() left, not the cells of an
    // earlier castle.
    c.clear();
    for (int floor = 1; floor <= castle_floors; ++floor)
        for (std::string_view name : grid_names) {
            const std::string* value = save.ini.find(run_save_section, fmt::format("{}{}", name, floor));
            if (value) read_grid(c, name, floor, *value);
        }
    game.progress = static_cast<int>(save.number("progress"));
    c.boss_floor = static_cast<int>(save.number("boss_floor"));
    c.boss1_x = static_cast<int>(save.number("boss1_x"));
    c.boss1_y = static_cast<int>(save.number("boss1_y"));
    c.boss2_floor = static_cast<int>(save.number("boss2_floor"));
    c.boss2_x = static_cast<int>(save.number("boss2_x"));
    c.boss2_y = static_cast<int>(save.number("boss2_y"));
    // Emptied first because the loop only appends. The three values go in as floor, column and
    // row, matching the z, x and y keys that hrk_save writes from a Cell.
    game.coordinates.clear();
    const int reads = static_cast<int>(save.number("coordinates_length"));
    for (int i = 0; i < reads; ++i)
        game.coordinates.push_back({static_cast<int>(save.number(indexed("coordinates_z", i))),
                                    static_cast<int>(save.number(indexed("coordinates_x", i))),
                                    static_cast<int>(save.number(indexed("coordinates_y", i)))});
}

// Runs after restoration, because the room change at the end needs the castle's grids in place.
// Everything the save holds for this half is set before that change.
void load_game_last_part(o_game& game, const SaveFile& save) {
    Globals& g = game.globals();
    Castle& c = game.castle;
    game.xx = static_cast<int>(save.number("xx"));
    game.yy = static_cast<int>(save.number("yy"));
    game.zz = static_cast<int>(save.number("zz"));
    c.xx_start = static_cast<int>(save.number("xx_start"));
    c.yy_start = static_cast<int>(save.number("yy_start"));
    c.zz_start = static_cast<int>(save.number("zz_start"));
    game.money = save.number("money");
    for (int i = 0; i < sword_slots; ++i)
        game.blade[static_cast<std::size_t>(i)] = static_cast<Fragment>(save.number(indexed("blade", i)));
    for (int i = 0; i < sword_slots; ++i)
        game.blade_stat[static_cast<std::size_t>(i)] = save.number(indexed("blade_stat", i));
    for (int i = 0; i < sword_slots; ++i)
        game.artefact[static_cast<std::size_t>(i)] = static_cast<int>(save.number(indexed("artefact", i)));
    // Neither this flag nor the corruption count is saved; both are worked out from the blades
    // just read. One false_one among assembled slots gives a corruption of 1 and leaves
    // blade_complite false.
    game.blade_complite = std::all_of(game.blade.begin(), game.blade.end(),
                                      [](Fragment f) { return f == Fragment::assembled; });
    game.sword_corruption =
        static_cast<int>(std::count(game.blade.begin(), game.blade.end(), Fragment::false_one));
    game.artefact_bluefire = save.number("artefact_bluefire") == 1;
    game.artefact_goldsign = save.number("artefact_goldsign") == 1;
    game.ability = static_cast<int>(save.number("ability"));
    game.show_held_artefacts();
    // Without a hero his numbers are passed over and the rest of the run still loads.
    if (o_hero* hero = game.hero.get()) {
        for (auto [key, field] : hero_numbers) hero->*field = save.number(key);
        hero->cd = static_cast<int>(save.number("cd"));
        hero->cd_max = static_cast<int>(save.number("cd_max"));
        hero->mp_max_real = save.number("mp_max_real");
    }
    game.gems = save.number("gems");
    // Armour is restored only when the save has some; -2 or a missing key skips the call. The
    // braces fill the argument by position, so their order must follow its members.
    if (save.number("max_armor_real", no_equipment) != no_equipment)
        game.restore_armour({save.number("armor"), save.number("max_armor"),
                             save.number("max_armor_real", no_equipment),
                             static_cast<int>(save.number("points_durability")),
                             static_cast<int>(save.number("points_dexterity")),
                             static_cast<int>(save.number("points_speed"))});
    if (const int shield = static_cast<int>(save.number("shield", no_equipment)); shield != no_equipment)
        game.restore_shield(shield);
    g.last_death.rob = save.number("last_death_rob");
    g.last_death.x = save.number("last_death_x");
    g.last_death.y = save.number("last_death_y");
    g.last_death.z = save.number("last_death_z");
    // The hero is looked up afresh after the equipment calls, and his position is set before the
    // room changes.
    if (o_hero* hero = game.hero.get()) {
        hero->x = save.number("hero_x");
        hero->y = save.number("hero_y");
    }
    for (int i = 0; i < monster_list_size; ++i)
        g.monster_killcount[static_cast<std::size_t>(i)] =
            static_cast<int>(save.number(indexed("monster_killcount", i)));
    game.new_room_side = EntrySide::centre;
    game.room_change();
    // Deleted last, so that the file still exists if anything above does not finish.
    game.world().files().remove(save_group_path(run_save_file));
}

}  // namespace hk
