// The achievement tables of each system, as the records are written.

#include <string_view>
#include <vector>

#include "screens/feats/feats.hpp"

namespace hk {

namespace {

// A record's position here is its achievement number, counted from 0, and it also selects the
// title and description through achievement_title_id(). Inserting or reordering records therefore
// shifts the texts of those behind them. The last field is the platform number, counted from 1.
// Each record needs all nine fields, with "0" where it has no progress counter.
const std::vector<std::string_view> general_records{
    "phantom_gold_stealer;phantom_gold_steal;>=;10000;0;1;Some gold for the poor ghost;phantom_gold_steal;1",
    "gamecomp_fast_legs;((mino_come==0)*(room==r_ending));==;1;0;0;Nobody catches you;0;2",
    "gamecomp_no_sphere;((sphere_used==0)*(room==r_ending));==;1;0;0;Who needs a map;0;3",
    "gamecomp_no_armor;((armor_pickup==0)*(room==r_ending));==;1;0;0;Skin is armour enough;0;4",
    "gamecomp_no_shield;((shield_pickup==0)*(room==r_ending));==;1;0;0;Both hands free;0;5",
    "comp_fake_sword;((fake_sword_comp==1)*(seed!=666));==;1;0;0;It looked real;0;6",
    "gamecomp_no_damage;((hero_acc_damage==0)*(room==r_ending));==;1;0;0;Not a scratch;0;7",
    "game_time;total_action_time;>=;7200;0;1;The walls grow on you;total_action_time;8",
    "gold_hunter;hero_money;>=;10000;0;1;Every coin counts;hero_money;9",
    "knife_killer1;knife_kills;>=;50;0;0;Let the castle work;knife_kills;10",
    "knife_killer2;knife_kills;>=;100;0;0;The castle works hard;knife_kills;11",
    "monster_killer;monster_kill;>=;666;0;0;A beastly number;monster_kill;12",
    "upgrade_armor;upgrade_armor;>=;1;0;0;Hammer time;0;13",
    "final_portal;((artefact==1)*(blade==3));==;1;0;0;All in hand;0;14",
    "gamecomp_pacific;((monster_count_kills==0)*(room==r_ending));==;1;0;0;Only the demon;0;15",
    "gamecomp_warrior;((class_selected==1)*(room==r_ending));==;1;0;0;The guard stands;0;16",
    "gamecomp_archer;((class_selected==2)*(room==r_ending));==;1;0;0;The hunt is over;0;17",
    "gamecomp_cardinal;((class_selected==3)*(room==r_ending));==;1;0;0;Prayers answered;0;18",
    "gamecomp_champ;((class_selected==4)*(room==r_ending));==;1;1;0;The champion returns;0;19",
    "gamecomp_wolf;((class_selected==5)*(room==r_ending));==;1;1;0;The wolf goes home;0;20",
    "gamecomp_paper;((class_selected==6)*(room==r_ending));==;1;1;0;The spirits rest;0;21",
};

// xbox_records() copies the first ten of these by position, so a change of order or an insertion
// here changes the Xbox table as well.
const std::vector<std::string_view> ps4_records{
    "class1;a_class1;==;1;0;1;placeholder;0;1",
    "class2;a_class2;==;1;0;1;placeholder;0;2",
    "class3;a_class3;==;1;0;1;placeholder;0;3",
    "kill1;a_kill1;>=;1;0;1;placeholder;0;4",
    "kill5;a_kill5;>=;5;0;1;placeholder;0;5",
    "take_damage;take_damage;==;1;0;1;placeholder;0;6",
    "collect_coin;collect_coin;>=;1;0;1;placeholder;0;7",
    "nimble_attack;nimble_attack;==;1;0;1;placeholder;0;8",
    "pentagram;pentagram;==;1;0;1;placeholder;0;9",
    "use_potion;use_potion;>=;1;0;1;placeholder;0;10",
    "game_time;game_time;>=;300;0;1;placeholder;0;11",
};

/// The Xbox records from floor2 on, numbered from `first`.
std::vector<std::string> xbox_tail(int first) {
    // The size is read before the new record is added, so the first one gets exactly `first` as
    // its platform number and the rest follow without gaps. The id serves as the condition too:
    // the first call with first = 11 makes "floor2;floor2;==;2;0;1;placeholder;0;11".
    std::vector<std::string> out;
    auto add = [&](std::string_view id, std::string_view cmp, int goal) {
        out.push_back(std::string(id) + ";" + std::string(id) + ";" + std::string(cmp) + ";" +
                      std::to_string(goal) + ";0;1;placeholder;0;" +
                      std::to_string(first + static_cast<int>(out.size())));
    };
    // The floor number is both part of the id and the goal, so floor 4 becomes "floor4" compared
    // with 4.
    for (int floor = 2; floor <= 6; ++floor) add("floor" + std::to_string(floor), "==", floor);
    add("use_ritual", "==", 1);
    add("dead", "==", 0);
    add("start_room", "==", 1);
    const int goals[] = {3, 6, 10, 20, 30, 40, 50};
    // Ids count from 1 while the goals count from 0: i = 2 makes "room_counter3" with goal 10. The
    // loop bound has to match the length of goals.
    for (int i = 0; i < 7; ++i) add("room_counter" + std::to_string(i + 1), ">=", goals[i]);
    return out;
}

// The views point into the strings passed in and own nothing. The caller has to keep that vector
// alive and unchanged for as long as the views are used, which is why both callers hold it in a
// static.
std::vector<std::string_view> keep(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

const std::vector<std::string_view>& xbox_records() {
    // Built once, on the first call. The texts come before the views made from them, and both last
    // until the program ends, so the returned reference stays valid.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        // Ten records are taken over with their platform numbers 1 to 10, leaving out game_time;
        // the tail then goes on from 11. Its 15 records bring the table to 25.
        for (int i = 0; i < 10; ++i) out.emplace_back(ps4_records[static_cast<std::size_t>(i)]);
        for (std::string& s : xbox_tail(11)) out.push_back(s);
        return out;
    }();
    static const std::vector<std::string_view> records = keep(texts);
    return records;
}

const std::vector<std::string_view>& uwp_records() {
    static const std::vector<std::string> texts = [] {
        // The general records keep their positions and numbers 1 to 21, so their title ids hold
        // here too. The five added below take 22 to 26 and the tail runs from 27 to 41. Another
        // record added before the tail has to move its starting number along.
        std::vector<std::string> out(general_records.begin(), general_records.end());
        out.emplace_back("room_counter4;room_counter4;>=;12;0;1;placeholder;0;22");
        out.emplace_back("room_counter5;room_counter5;>=;15;0;1;placeholder;0;23");
        out.emplace_back("money200;money200;>=;200;0;1;placeholder;0;24");
        out.emplace_back("kill10;a_kill10;>=;10;0;1;placeholder;0;25");
        out.emplace_back("kill15;a_kill15;>=;15;0;1;placeholder;0;26");
        for (std::string& s : xbox_tail(27)) out.push_back(s);
        return out;
    }();
    static const std::vector<std::string_view> records = keep(texts);
    return records;
}

}  // namespace

// The match is exact, including case; any other configuration name leaves the Universal Windows
// Platform with the longer table.
bool idxbox_achievement_stack_windows(const Globals& g) {
    return g.config == "Win10 ID@XBOX";
}

const std::vector<std::string_view>& achievement_db(const Globals& g) {
    // Only two systems have tables of their own; every other one falls to the general records. The
    // reference is to storage that lives as long as the program, so callers may keep it.
    switch (g.system) {
        case System::ps4:
            return ps4_records;
        case System::uwp:
            return idxbox_achievement_stack_windows(g) ? xbox_records() : uwp_records();
        default:
            return general_records;
    }
}

int achievement_title_id(int n) {
    // Titles and descriptions alternate, hence two ids per record. From record 8 on the ids jump
    // by two more: record 7 has title 187 and description 188, record 8 has 191 and 192, and 189
    // and 190 are passed over.
    return n < 8 ? 173 + 2 * n : 175 + 2 * n;
}

}  // namespace hk
