/*
 * Keeps the board of achievements and decides when one is earned. Each record holds an id, a
 * comparison and a goal; a rule table turns the id into a current value from the counters, the
 * globals or the world, and check compares the two. A timer repeats the checks, and a success goes
 * on to the platform's service and the save file. on_create must load the board before it takes
 * counters back from the saved progress. A record's position matters throughout: save keys, texts,
 * pictures and console numbers are derived from it.
 */
#include "screens/feats/feats.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "castle/run.hpp"
#include "foundation/ini.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "foundation/storage.hpp"
#include "foundation/texts.hpp"
#include "foundation/utilities.hpp"
#include "hero/hero.hpp"
#include "screens/feats/popup.hpp"

namespace hk {

namespace {

constexpr int check_interval = 60;
constexpr int fallen_and_common_kinds = 16;  // monster indices 0 to 15: all but the final boss

/// The counters that a record may name as its progress.
struct ProgressCounter {
    std::string_view name;
    // A pointer to member, so one constant table serves whichever FeatCounters the caller passes.
    double FeatCounters::*counter;
};
constexpr std::array<ProgressCounter, 5> progress_counters{{
    {"phantom_gold_steal", &FeatCounters::phantom_gold_steal},
    {"total_action_time", &FeatCounters::total_action_time},
    {"hero_money", &FeatCounters::hero_money},
    {"knife_kills", &FeatCounters::knife_kills},
    {"monster_kill", &FeatCounters::monster_kill},
}};

// Null for a name outside the table; check then leaves the stored progress as it was.
const double* progress_counter(const FeatCounters& c, std::string_view name) {
    for (const ProgressCounter& p : progress_counters)
        if (p.name == name) return &(c.*p.counter);
    return nullptr;
}

/// What a record's value is worked out from.
struct Now {
    const FeatCounters& c;
    const Globals& g;
    rt::World& world;
    bool in(rt::Scene s) const { return world.scene() == s; }
    // Zero in every scene but r_ending. A condition such as no armour picked up is also true early
    // in a run, and must not count until the run is finished.
    double ending(bool holds) const { return in(r_ending) && holds ? 1 : 0; }
};

using ValueOf = double (*)(const Now&);

// value_of takes the first rule that matches, so an exact id has to stand before a pattern that
// would also cover it.
struct ValueRule {
    std::string_view id;  // a trailing '*' takes every id that starts so
    ValueOf value;
};

// Stops before index 16, so the final boss does not count against gamecomp_pacific. The 0.0 makes
// the sum a double.
double run_kills(const Globals& g) {
    return std::accumulate(g.monster_killcount.begin(), g.monster_killcount.begin() + fallen_and_common_kinds,
                           0.0);
}

// Wants every artefact at 1 and every blade part assembled. Without an o_game there is no run to
// ask, and the answer is false.
bool final_portal(rt::World& world) {
    const o_game* game = world.find<o_game>();
    if (!game) return false;
    return std::all_of(game->artefact.begin(), game->artefact.end(), [](int a) { return a == 1; }) &&
           std::all_of(game->blade.begin(), game->blade.end(),
                       [](Fragment f) { return f == Fragment::assembled; });
}

double hero_hp(rt::World& world) {
    const o_hero* hero = world.find<o_hero>();
    // With no hero in the world the answer is 1, so a test for zero hp does not succeed in scenes
    // without one.
    return hero ? hero->hp : 1;
}

// A rule gives either a running amount, for the record's goal to measure, or 1 and 0 for a
// condition. With a pattern, one rule serves several goals: kill* takes any id that begins with
// kill, but not knife_killer1.
const std::array<ValueRule, 34> value_rules{{
    {"phantom_gold_stealer", [](const Now& s) { return s.c.phantom_gold_steal; }},
    {"gamecomp_fast_legs", [](const Now& s) { return s.ending(s.c.mino_come == 0); }},
    {"gamecomp_no_sphere", [](const Now& s) { return s.ending(s.c.sphere_used == 0); }},
    {"gamecomp_no_armor", [](const Now& s) { return s.ending(s.c.armor_pickup == 0); }},
    {"gamecomp_no_shield", [](const Now& s) { return s.ending(s.c.shield_pickup == 0); }},
    {"comp_fake_sword", [](const Now& s) { return s.c.fake_sword_comp == 1 && s.g.seed != 666 ? 1.0 : 0.0; }},
    {"gamecomp_no_damage", [](const Now& s) { return s.ending(s.c.hero_acc_damage == 0); }},
    {"game_time", [](const Now& s) { return s.c.total_action_time; }},
    {"gold_hunter", [](const Now& s) { return s.c.hero_money; }},
    {"knife_killer*", [](const Now& s) { return s.c.knife_kills; }},
    {"monster_killer", [](const Now& s) { return s.c.monster_kill; }},
    {"upgrade_armor", [](const Now& s) { return double(s.c.upgrade_armor); }},
    {"final_portal", [](const Now& s) { return final_portal(s.world) ? 1.0 : 0.0; }},
    // The finished run's kills: no run object is left in the ending to count them.
    {"gamecomp_pacific", [](const Now& s) { return s.ending(run_kills(s.g) == 0); }},
    {"gamecomp_warrior", [](const Now& s) { return s.ending(s.g.class_selected == 1); }},
    {"gamecomp_archer", [](const Now& s) { return s.ending(s.g.class_selected == 2); }},
    {"gamecomp_cardinal", [](const Now& s) { return s.ending(s.g.class_selected == 3); }},
    {"gamecomp_champ", [](const Now& s) { return s.ending(s.g.class_selected == 4); }},
    {"gamecomp_wolf", [](const Now& s) { return s.ending(s.g.class_selected == 5); }},
    {"gamecomp_paper", [](const Now& s) { return s.ending(s.g.class_selected == 6); }},
    {"class1", [](const Now& s) { return s.in(r_game) && s.g.class_selected == 1 ? 1.0 : 0.0; }},
    {"class2", [](const Now& s) { return s.in(r_game) && s.g.class_selected == 2 ? 1.0 : 0.0; }},
    {"class3", [](const Now& s) { return s.in(r_game) && s.g.class_selected == 3 ? 1.0 : 0.0; }},
    {"kill*", [](const Now& s) { return s.c.monster_kill; }},
    {"take_damage", [](const Now& s) { return double(s.c.take_damage); }},
    {"collect_coin", [](const Now& s) { return s.c.hero_money; }},
    {"money200", [](const Now& s) { return s.c.hero_money; }},
    {"nimble_attack", [](const Now& s) { return double(s.c.nimble_attack); }},
    {"pentagram", [](const Now& s) { return double(s.c.pentagram); }},
    {"use_potion", [](const Now& s) { return double(s.c.use_potion); }},
    {"floor*", [](const Now& s) { return double(s.c.current_floor); }},
    {"use_ritual", [](const Now& s) { return double(s.c.use_ritual); }},
    {"dead", [](const Now& s) { return hero_hp(s.world); }},
    {"start_room", [](const Now& s) { return double(s.c.start_room); }},
}};

double value_of(std::string_view id, const Now& s) {
    // Matched as a prefix ahead of the table, so a rule there for such an id would not be reached.
    if (id.starts_with("room_counter")) return s.c.room_counter;
    for (const ValueRule& rule : value_rules) {
        std::string_view r = rule.id;
        bool prefix = r.ends_with('*');
        if (prefix ? id.starts_with(r.substr(0, r.size() - 1)) : id == r) return rule.value(s);
    }
    // An id without a rule is worth 0. That fails a goal of at least 1, but would meet a
    // comparison such as == 0.
    return 0;
}

bool compare(double value, std::string_view comparison, double goal) {
    if (comparison == "==") return value == goal;
    if (comparison == "<=") return value <= goal;
    if (comparison == "!=") return value != goal;
    // Any other text counts as >=, a mistyped operator included.
    return value >= goal;
}

// Needs at least four fields, which achievements_init checks first. Fields 7 and 8 may be absent
// and then read as "0", which check takes to mean that the record has no progress counter.
AchievementRecord record_from(const std::vector<std::string>& f) {
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string("0"); };
    AchievementRecord r;
    r.id = f[0];
    r.expression = f[1];
    r.comparison = f[2];
    r.goal = f[3];
    r.secret = f.size() > 4 && f[4] == "1";
    r.progress_variable = field(7);
    r.xboxlive_id = static_cast<int>(text_to_number(field(8), 0));
    return r;
}

}  // namespace

// Gives the position of the first record with this id, or -1. Callers have to test for -1 before
// they use it as an index.
int AchievementBoard::number(std::string_view id) const {
    for (std::size_t n = 0; n < records.size(); ++n)
        if (records[n].id == id) return static_cast<int>(n);
    return -1;
}

std::string achievements_get_save_filename() {
    return save_group_path(achievements_file);
}

o_achievements_master& feats_keeper(rt::World& world) {
    if (auto* keeper = world.find<o_achievements_master>()) return *keeper;
    return world.create<o_achievements_master>(0, 0);
}

// ---- The board and the file ---------------------------------------------------------------------

int o_achievements_master::achievements_init() {
    const Globals& g = globals();
    // Built aside and moved into board at the end, because the old board is still needed below to
    // carry its values over.
    AchievementBoard fresh;
    for (std::string_view text : achievement_db(g)) {
        std::vector<std::string> f = explode_string(";", text);
        if (f.size() < 4) continue;
        // Counts accepted records only, so a line with too few fields leaves no gap but moves
        // every later number down by one.
        int n = fresh.count();
        fresh.records.push_back(record_from(f));
        fresh.unlocked.push_back(0);
        fresh.progress.push_back(0);
        bool uwp = g.system == System::uwp;
        fresh.title.push_back(uwp ? "" : locale_text(g, achievement_title_id(n)));
        fresh.text.push_back(uwp ? "" : locale_text(g, achievement_text_id(n)));
        // The pictures lie three frames apart, starting at 2: record 0 has frame 2 and record 4
        // has frame 14.
        fresh.image_index.push_back(3 * n + 2);
    }
    // The keeper writes every change it makes, so what it holds is never older than the file:
    // a record it knows already keeps its values, and only the others are read.
    std::vector<bool> known(fresh.records.size(), false);
    for (int n = 0; n < std::min(fresh.count(), board.count()); ++n) {
        auto i = static_cast<std::size_t>(n);
        // Both position and id have to agree. A record that has changed places is treated as
        // unknown and read from the file.
        if (fresh.records[i].id != board.records[i].id) continue;
        fresh.unlocked[i] = board.unlocked[i];
        fresh.progress[i] = board.progress[i];
        known[i] = true;
    }
    std::optional<std::string> file = world().files().read(achievements_get_save_filename());
    if (file) {
        IniFile ini = IniFile::parse(*file);
        for (int n = 0; n < fresh.count(); ++n) {
            auto i = static_cast<std::size_t>(n);
            if (known[i]) continue;
            auto read = [&](std::string_view key) {
                return text_to_number(
                    ini.read(achievements_section, std::string(key) + std::to_string(n), "0"), 0);
            };
            // The file's keys carry the number, not the id, as in achievements_unlocked7. A record
            // inserted in the middle of the list would therefore pick up its neighbour's saved
            // values.
            fresh.unlocked[i] = read("achievements_unlocked") != 0 ? 1 : 0;
            fresh.progress[i] = read("achievements_progress");
        }
    } else {
        achievements_save();
    }
    board = std::move(fresh);
    return board.count();
}

std::string o_achievements_master::achievements_text() const {
    IniFile ini;
    for (int n = 0; n < board.count(); ++n) {
        auto i = static_cast<std::size_t>(n);
        // These keys must match those that achievements_init reads and step writes. Progress is
        // cut to a whole number in the file, 12.7 to 12, while the board keeps the fraction.
        ini.write(achievements_section, "achievements_unlocked" + std::to_string(n), board.unlocked[i]);
        ini.write(achievements_section, "achievements_progress" + std::to_string(n),
                  std::to_string(static_cast<long long>(std::floor(board.progress[i]))));
    }
    return ini.text();
}

void o_achievements_master::save_now() {
    world().save_groups().save(save_group, achievements_file, achievements_text());
}

// Accepts the -1 that number gives for an unknown id and answers 0, which lets on_create pass the
// result straight in.
double o_achievements_master::achievements_progress_get(int n) const {
    return n >= 0 && n < board.count() ? board.progress[static_cast<std::size_t>(n)] : 0;
}

double o_achievements_master::achievements_progress_get(std::string_view id) {
    int n = board.number(id);
    if (n < 0) {
        world().dialogs().message(std::string(id) + " not found.");
        return 0;
    }
    return achievements_progress_get(n);
}

// ---- Tests --------------------------------------------------------------------------------------

double o_achievements_master::achievement_value(int n) const {
    // n is used unchecked, so it has to be a valid position on the board.
    return value_of(board.records[static_cast<std::size_t>(n)].id, Now{counters, globals(), world()});
}

// Returns -1 for an unknown id, 0 for a feat already unlocked and 1 after any test, whether or not
// the goal was met. A caller cannot read success from the 1.
int o_achievements_master::check(std::string_view id) {
    int n = board.number(id);
    if (n < 0) return -1;
    auto i = static_cast<std::size_t>(n);
    if (board.unlocked[i] == 1) return 0;
    const AchievementRecord& r = board.records[i];
    double value = achievement_value(n);
    // Done before the comparison, so progress also moves while the goal is still out of reach. It
    // stops once the feat is unlocked, because of the return above.
    if (r.progress_variable != "0")
        if (const double* counter = progress_counter(counters, r.progress_variable))
            board.progress[i] = *counter;
    if (!compare(value, r.comparison, text_to_number(r.goal, 0))) return 1;
    const System system = globals().system;
    // Signed out, the feat stays locked and is tested again on the next round.
    if (system == System::uwp && !xbox_signed_in()) return 1;
    achievements_show_achievement(n);
    if (system == System::uwp) {
        // The board is not marked here: idxbox_achievement_set does that when the number comes out
        // of the queue. Until then each round gets this far again, and the enqueue refuses the
        // duplicate.
        idxbox_achievement_enqueue(n + 1);
        achievements_save();
    } else if (system == System::ps4 && ps4_achievement_was_set[i + 1] == 0) {
        achievements_save();
        // Marked only after achievements_show_achievement, which unlocks the trophy while this
        // flag is still 0. The flags count from 1, hence i + 1.
        ps4_achievement_was_set[i + 1] = 1;
    }
    return 1;
}

void o_achievements_master::achievements_check_all() {
    for (int n = 0; n < board.count(); ++n) check(board.records[static_cast<std::size_t>(n)].id);
}

void o_achievements_master::achievements_show_achievement(int n) {
    const Globals& g = globals();
    auto i = static_cast<std::size_t>(n);
    if (g.system == System::windows) {
        AchievementService* service = g.services ? g.services->achievements : nullptr;
        const std::string& id = board.records[i].id;
        // When the service is absent, unavailable or already has the feat, there is no popup and
        // the board stays as it is. The test then runs again on the next round.
        if (!service || !service->available() || service->is_set(id)) return;
        service->set(id);
        board.unlocked[i] = 1;
        // An unlock reaches the file at once, so that it is not lost if the program stops.
        achievements_save();
        o_achievement_show& popup = create<o_achievement_show>(0, 0);
        popup.achievement_number = n;
        popup.load();
    } else if (g.system == System::ps4) {
        Trophies* trophies = g.services ? g.services->trophies : nullptr;
        // Trophy numbers begin one above the board's, so record 0 unlocks trophy 1.
        if (trophies && ps4_achievement_was_set[i + 1] == 0) trophies->unlock(0, n + 1);
    }
}

// ---- Life ---------------------------------------------------------------------------------------

void o_achievements_master::on_create() {
    Globals& g = globals();
    persistent = true;
    visible = false;
    counters.total_action_time = 0;
    // The count includes this object, so more than one means that another keeper already exists.
    duplicate_ = world().count<o_achievements_master>() > 1;
    achievements_init();
    counters.current_floor = 0;

    if (g.system != System::ps4 && g.system != System::uwp) {
        counters.phantom_gold_steal = achievements_progress_get(board.number("phantom_gold_stealer"));
        counters.total_action_time = achievements_progress_get(board.number("game_time"));
        // Both knife feats hold the count; the second goes on once the first is unlocked.
        counters.knife_kills = std::max(achievements_progress_get(board.number("knife_killer1")),
                                        achievements_progress_get(board.number("knife_killer2")));
        counters.monster_kill = achievements_progress_get(board.number("monster_killer"));
        counters.hero_money = achievements_progress_get(board.number("gold_hunter"));
    } else {
        // On the consoles these counts start from zero, though the board still holds the progress
        // it has read. Only the play time may be taken over, depending on the system.
        counters.phantom_gold_steal = counters.knife_kills = counters.monster_kill = counters.hero_money = 0;
        bool keeps_time = g.system == System::ps4 || !idxbox_achievement_stack_windows(g);
        counters.total_action_time = keeps_time ? achievements_progress_get(board.number("game_time")) : 0;
    }
    zero_run_counters();
    counters.take_damage = counters.nimble_attack = counters.pentagram = counters.use_potion = 0;
    counters.use_ritual = counters.start_room = counters.use_portal = counters.use_sphere_or_blade = 0;
    counters.no_damage_room_clear = counters.room_counter = 0;
    bug_request = false;
    // The timers run once for each start; each handler starts its own again.
    check_timer.start(check_interval);
    xbox_timer.start(check_interval);
    if (g.system == System::ps4)
        ps4_achievement_init(trophy_flag_count);
    else
        idxbox_achievement_init(xbox_flag_count);

    // Leaves before the global is set, so g.feats goes on pointing to the first keeper.
    if (duplicate_) {
        destroy();
        return;
    }
    g.feats = this;
}

void o_achievements_master::on_destroy() {
    // The test matters for a duplicate, whose end must not clear the pointer to the keeper that
    // stays.
    if (globals().feats == this) globals().feats = nullptr;
}

// Covers what belongs to a single run. Totals such as knife_kills and hero_money are left alone,
// because their feats add up over many runs.
void o_achievements_master::zero_run_counters() {
    counters.mino_come = counters.sphere_used = counters.armor_pickup = counters.shield_pickup = 0;
    counters.fake_sword_comp = counters.upgrade_armor = counters.last_portal_travel = 0;
    counters.hero_acc_damage = 0;
}

void o_achievements_master::check_every_second() {
    achievements_check_all();
    check_timer.start(check_interval);
}

void o_achievements_master::dequeue_every_second() {
    // Returning before the restart lets the timer run out for good on other systems. On Windows
    // Platform each firing takes at most one number from the queue.
    if (globals().system != System::uwp) return;
    idxbox_achievement_dequeue();
    xbox_timer.start(check_interval);
}

void o_achievements_master::save_and_reset() {
    achievements_save();
    // The counters are not cleared here. step does that once it has handed the save to the store.
    bug_request = true;
}

void o_achievements_master::on_scene_start() {
    // The titles follow a change of the interface language.
    if (globals().system != System::uwp)
        for (int n = 0; n < board.count(); ++n) {
            board.title[static_cast<std::size_t>(n)] = locale_text(globals(), achievement_title_id(n));
            board.text[static_cast<std::size_t>(n)] = locale_text(globals(), achievement_text_id(n));
        }
    // The gamecomp feats can hold only in this scene, so they are tested on entry instead of
    // waiting for the timer.
    if (world().scene() == r_ending) achievements_check_all();
    // A run that is not continued starts with clean run counters, whatever the last run left.
    if (world().scene() == r_game && !globals().game_loaded) zero_run_counters();
}

void o_achievements_master::step() {
    // Without a run the last floor stays in the counter.
    if (const o_game* game = find<o_game>()) counters.current_floor = game->zz;
    if (!achievements_save_request) return;
    obj_load_save* store = find<obj_load_save>();
    // The request stays set when there is no store or it will not clear its operations, so the
    // next step tries again.
    if (!store || !store->async_ini_clear_operations()) return;
    for (int n = 0; n < board.count(); ++n) {
        auto i = static_cast<std::size_t>(n);
        // Queues the same keys and rounding as achievements_text, since either route writes the
        // file that achievements_init reads back.
        store->async_ini_add_operation(achievements_section, "achievements_unlocked" + std::to_string(n),
                                       std::to_string(board.unlocked[i]));
        store->async_ini_add_operation(achievements_section, "achievements_progress" + std::to_string(n),
                                       std::to_string(static_cast<long long>(std::floor(board.progress[i]))));
    }
    store->async_ini_start_saving(achievements_file);
    achievements_save_request = false;
    // Reached only after the save has been started, so a reset asked for by save_and_reset waits
    // as long as the save does.
    if (bug_request) {
        zero_run_counters();
        bug_request = false;
    }
}

}  // namespace hk
