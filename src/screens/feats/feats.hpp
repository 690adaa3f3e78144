#pragma once
// The feats: the table of the running system, the keeper that owns the counters and tests them
// once a second, the stored state in "achievements.ini", and the console back-ends' bookkeeping.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/feats.hpp"
#include "foundation/object.hpp"

namespace hk {

inline constexpr std::string_view achievements_file = "achievements.ini";
inline constexpr std::string_view achievements_section = "achievements";
inline constexpr int trophy_flag_count = 11;
inline constexpr int xbox_flag_count = 99;

/// One record of the table, split into its fields.
struct AchievementRecord {
    std::string id;
    std::string expression;  // the condition written out; never evaluated
    std::string comparison;  // "==", "<=", "!=" or ">=" (anything else acts as ">=")
    std::string goal;
    bool secret = false;
    std::string progress_variable;  // a counter's name, or "0"
    int xboxlive_id = 0;
};

/// The shared arrays of the feats, by achievement number.
struct AchievementBoard {
    std::vector<AchievementRecord> records;
    std::vector<int> unlocked;
    std::vector<double> progress;
    std::vector<std::string> title, text;  // empty on the Universal Windows Platform
    std::vector<int> image_index;          // frame of the icon sheet
    int count() const { return static_cast<int>(records.size()); }
    /// The first record with that id, or -1.
    int number(std::string_view id) const;
};

/// The records of the running system, as text ("id;condition;comparison;goal;secret;flag;note;
/// progress counter;platform number").
const std::vector<std::string_view>& achievement_db(const Globals& globals);

/// The text ids of an achievement's title and description.
int achievement_title_id(int n);
inline int achievement_text_id(int n) {
    return achievement_title_id(n) + 1;
}

/// True when the build configuration picks the Xbox table on the Universal Windows Platform.
bool idxbox_achievement_stack_windows(const Globals& globals);

/// The feats keeper: one for the whole program, made at start-up.
class o_achievements_master final : public Kind<o_achievements_master, Object>, public Feats {
  public:
    AchievementBoard board;
    bool achievements_save_request = false;
    bool bug_request = false;

    // The consoles' flags by platform number (index 0 unused) and the Xbox queue.
    std::vector<int> ps4_achievement_was_set;
    std::vector<int> idxbox_achievement_was_set;
    std::vector<int> idxbox_achievement_was_enqueued;
    std::deque<int> idxbox_achievement_queue;

    Timer check_timer{this, 1, &o_achievements_master::check_every_second};
    Timer xbox_timer{this, 2, &o_achievements_master::dequeue_every_second};
    Timer reset_timer{this, 9, &o_achievements_master::save_and_reset};

    void on_create() override;
    void on_destroy() override;
    void step() override;
    void on_scene_start() override;

    /// Builds the board and reads "achievements.ini" (or asks for a first save); gives the count.
    /// Values already in memory that are further on than the file's stay.
    int achievements_init();
    /// -1 for an unknown id, 0 for one already unlocked, else 1 once tested.
    int check(std::string_view id);
    void achievements_check(std::string_view id) override { check(id); }
    void achievements_check_all();
    void achievements_show_achievement(int n);
    void achievements_save() { achievements_save_request = true; }
    double achievements_progress_get(int n) const;
    double achievements_progress_get(std::string_view id);
    /// The value that achievement n compares with its goal, from the counters.
    double achievement_value(int n) const;
    /// The text of "achievements.ini" for the board as it stands.
    std::string achievements_text() const;
    /// Writes "achievements.ini" at once, bypassing the queue (the program's end).
    void save_now();

    void ps4_achievement_init(int n);
    void idxbox_achievement_init(int n);
    bool idxbox_achievement_enqueue(int k);
    bool idxbox_achievement_set(int k);
    bool idxbox_achievement_dequeue();

  private:
    bool duplicate_ = false;
    void check_every_second();
    void dequeue_every_second();
    void save_and_reset();
    void zero_run_counters();
    bool xbox_signed_in() const;
};

std::string achievements_get_save_filename();

/// The keeper, made when none exists.
o_achievements_master& feats_keeper(rt::World& world);

}  // namespace hk
