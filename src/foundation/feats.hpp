#pragma once
// The feats keeper as the run sees it. The keeper itself belongs to the screens; the run raises its
// counters and asks it to test a feat, through the keeper that `Globals::feats` points to (none
// before the keeper exists).

#include <string_view>

namespace hk {

/// The achievement counters. Over-all counters come back from the stored progress, run counters
/// and once flags are zeroed when the keeper is made.
struct FeatCounters {
    // over all runs
    double phantom_gold_steal = 0;
    double total_action_time = 0;
    double hero_money = 0;
    double knife_kills = 0;
    double monster_kill = 0;
    // run
    int mino_come = 0;
    int sphere_used = 0;
    int armor_pickup = 0;
    int shield_pickup = 0;
    int fake_sword_comp = 0;
    int upgrade_armor = 0;
    int last_portal_travel = 0;
    double hero_acc_damage = 0;
    // once
    int take_damage = 0;
    int nimble_attack = 0;
    int pentagram = 0;
    int use_potion = 0;
    int use_ritual = 0;
    int start_room = 0;
    int use_portal = 0;
    int use_sphere_or_blade = 0;
    int no_damage_room_clear = 0;
    // each run
    int room_counter = 0;
    // copied from the run object every frame
    int current_floor = 0;
};

class Feats {
  public:
    virtual ~Feats() = default;
    FeatCounters counters;
    /// Tests one feat by its id now (`achievements_check`).
    virtual void achievements_check(std::string_view id) = 0;
};

}  // namespace hk
