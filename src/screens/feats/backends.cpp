// The game's side of the consoles' achievement services: the PS4's trophy flags, and on the
// Universal Windows Platform the Xbox flags and the queue that sets at most one a second.

#include "foundation/services.hpp"
#include "screens/feats/feats.hpp"

namespace hk {

// Numbers count from 1, so n flags take n + 1 slots and slot 0 stays unused. assign also clears
// whatever was marked before.
void o_achievements_master::ps4_achievement_init(int n) {
    ps4_achievement_was_set.assign(static_cast<std::size_t>(n + 1), 0);
}

void o_achievements_master::idxbox_achievement_init(int n) {
    idxbox_achievement_was_set.assign(static_cast<std::size_t>(n + 1), 0);
    idxbox_achievement_was_enqueued.assign(static_cast<std::size_t>(n + 1), 0);
    idxbox_achievement_queue.clear();
}

bool o_achievements_master::xbox_signed_in() const {
    const Globals& g = globals();
    return g.services && g.services->xbox && g.services->xbox->user_signed_in(g.user_id);
}

// True only when k is newly queued. A number already waiting is refused, so check can offer the
// same one again and again without filling the queue.
bool o_achievements_master::idxbox_achievement_enqueue(int k) {
    if (globals().system != System::uwp) return false;
    if (k <= 0) {
        world().dialogs().message("Achievement number <= 0, can't enqueue.");
        return false;
    }
    if (k >= static_cast<int>(idxbox_achievement_was_enqueued.size())) {
        world().dialogs().message("Achievement number > achievements flags array length, can't enqueue.");
        return false;
    }
    auto i = static_cast<std::size_t>(k);
    if (idxbox_achievement_was_enqueued[i]) return false;
    idxbox_achievement_queue.push_back(k);
    idxbox_achievement_was_enqueued[i] = 1;
    return true;
}

// Without a signed-in user nothing is marked, so the same number can be queued and tried again
// later.
bool o_achievements_master::idxbox_achievement_set(int k) {
    if (globals().system != System::uwp) return false;
    if (k <= 0) {
        world().dialogs().message("Achievement number <= 0, can't set.");
        return false;
    }
    if (k >= static_cast<int>(idxbox_achievement_was_set.size())) {
        world().dialogs().message("Achievement number > achievements flags array length, can't set.");
        return false;
    }
    auto i = static_cast<std::size_t>(k);
    if (idxbox_achievement_was_set[i]) return false;
    if (!xbox_signed_in()) return false;
    // k counts from 1 and the board from 0. A number beyond the board is still reported to the
    // service but has no entry to unlock.
    if (k - 1 < board.count()) board.unlocked[i - 1] = 1;
    idxbox_achievement_was_set[i] = 1;
    globals().services->xbox->set_progress(globals().user_id, k, 100);
    return true;
}

// The number leaves the queue and loses its waiting flag whether or not the set succeeds. If the
// user had signed out, the board still shows it locked, and a later check can enqueue it again.
bool o_achievements_master::idxbox_achievement_dequeue() {
    if (globals().system != System::uwp || idxbox_achievement_queue.empty()) return false;
    int k = idxbox_achievement_queue.front();
    idxbox_achievement_queue.pop_front();
    idxbox_achievement_was_enqueued[static_cast<std::size_t>(k)] = 0;
    return idxbox_achievement_set(k);
}

}  // namespace hk
