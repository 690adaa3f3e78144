/*
 * Owns the instances and runs them frame by frame. run_frame finishes each phase for the active
 * instances before the next begins: replies, step start, timers, step, motion, touches, step end,
 * animation and drawing; a requested scene change follows, then sweep. Beside the owning list, an
 * instance is entered in a slot and in the families of its kind and ancestors, whose live counts
 * follow activation and ending. An ended instance stays allocated, marked dead, until sweep, so
 * raw pointers to it hold for the rest of the frame.
 */
#include "runtime/world.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace rt {

World::World(const SpriteTable& sprites, Devices devices)
    : sprites_(sprites), devices_(devices), painter_(draw_list_, sprites) {
    painter_.set_text_metrics(devices.text_metrics);
}

World::~World() {
    // Nothing runs at the end of the program's life: instances go without their handlers.
    for (auto& owned : instances_) owned->dead_ = true;
}

// ---- Instances ------------------------------------------------------------------------------

void World::adopt(std::unique_ptr<Instance> owned, double x, double y) {
    Instance& made = *owned;
    made.world_ = this;
    made.x = made.xstart = made.xprevious = x;
    made.y = made.ystart = made.yprevious = y;
    // Serials are never used twice but slots are, so the pair tells an instance from a later one
    // in the same slot.
    made.serial_ = next_serial_++;
    if (free_slots_.empty()) {
        made.slot_ = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    } else {
        made.slot_ = free_slots_.back();
        free_slots_.pop_back();
    }
    slots_[made.slot_] = {&made, made.serial_};
    for (const KindInfo* k = &made.kind(); k; k = k->parent) family_of(*k).members.push_back(&made);
    count_in(made, 1);
    instances_.push_back(std::move(owned));
}

void World::count_in(Instance& instance, int by) {
    for (const KindInfo* k = &instance.kind(); k; k = k->parent) family_of(*k).live += by;
}

void World::ended(Instance& instance) {
    // An inactive instance left the counts in set_active and must not be taken off twice.
    if (instance.active_) count_in(instance, -1);
    Slot& slot = slots_[instance.slot_];
    if (slot.instance != &instance) return;
    slot = {};
    free_slots_.push_back(instance.slot_);
}

Instance* World::in_slot(std::uint32_t slot, std::uint64_t serial) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    // A handle to serial 10 in slot 3 gives null once serial 15 has taken the slot.
    return s.serial == serial ? s.instance : nullptr;
}

// `up_to` is an index and is included: with 2 families, 5 adds four. Families are held by pointer,
// so references to them survive the growth.
World::Family& World::add_families(std::size_t up_to) {
    while (families_.size() <= up_to) families_.push_back(std::make_unique<Family>());
    return *families_[up_to];
}

int World::count_of(const KindInfo& kind) {
    return family_of(kind).live;
}

// Members stand in order of creation, so this finds the oldest one that exists.
Instance* World::first_of(const KindInfo& kind) {
    Family& f = family_of(kind);
    if (f.live == 0) return nullptr;
    for (std::size_t n = first_alive(f); n < f.members.size(); ++n)
        if (f.members[n]->exists()) return f.members[n];
    return nullptr;
}

std::vector<Instance*> World::all_instances() const {
    std::vector<Instance*> all;
    for (auto& owned : instances_)
        if (owned->alive()) all.push_back(owned.get());
    return all;
}

void World::set_active(Instance& instance, bool active) {
    if (instance.active_ == active) return;
    instance.active_ = active;
    // Dead instances wait in the lists until sweep, and `ended` is what takes them off the counts.
    if (!instance.dead_) count_in(instance, active ? 1 : -1);
}

void World::deactivate(const KindInfo& kind) {
    Family& f = family_of(kind);
    for (std::size_t n = first_alive(f); n < f.members.size(); ++n) set_active(*f.members[n], false);
}

void World::activate(const KindInfo& kind) {
    Family& f = family_of(kind);
    // There is no early return on `live` here, since inactive members are not counted in it.
    for (std::size_t n = first_alive(f); n < f.members.size(); ++n) set_active(*f.members[n], true);
}

void World::deactivate_all() {
    for (auto& owned : instances_) set_active(*owned, false);
}

void World::activate_all() {
    for (auto& owned : instances_) set_active(*owned, true);
}

// ---- Collisions -----------------------------------------------------------------------------

Instance* World::meeting(const Box& box, const KindInfo& kind, const Instance* self) {
    Family& f = family_of(kind);
    if (f.live == 0) return nullptr;
    for (std::size_t n = first_alive(f); n < f.members.size(); ++n) {
        Instance* i = f.members[n];
        // The result is the first match in order of creation, not the nearest.
        if (i != self && i->exists() && i->box().overlaps(box)) return i;
    }
    return nullptr;
}

Instance* World::solid_meeting(const Box& box, const Instance* self) {
    for (auto& owned : instances_) {
        Instance* i = owned.get();
        if (i != self && i->solid && i->exists() && i->box().overlaps(box)) return i;
    }
    return nullptr;
}

namespace {
// Liang-Barsky clipping of a segment against a box.
bool segment_meets(Vec2 a, Vec2 b, const Box& box) {
    // t0 to t1 is the stretch of the segment, in fractions from a to b, inside the edges tested so
    // far. From (0, 5) to (10, 5) against a box from 4 to 6 across and 0 to 10 down, the left edge
    // raises t0 to 0.4 and the right lowers t1 to 0.6, so they meet.
    double t0 = 0, t1 = 1;
    double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge, the segment lies inside or outside it as a whole, and there is
        // nothing to divide by.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

Instance* World::crossing(Vec2 a, Vec2 b, const KindInfo& kind, const Instance* self) {
    for (Instance* i : family(kind))
        if (i != self && i->exists() && segment_meets(a, b, i->box())) return i;
    return nullptr;
}

// ---- Scenes ---------------------------------------------------------------------------------

void World::add_scene(Scene scene, Placement place) {
    scenes_.emplace_back(scene, std::move(place));
}

void World::start_scene(Scene scene) {
    // Changes at once and frees what has ended, so this belongs between frames and not in a
    // handler, whose own instance could be freed under it.
    requested_scene_ = scene;
    change_scene();
    sweep();
}

void World::change_scene() {
    Scene next = requested_scene_;
    // Cleared before any handler runs, so a scene requested by on_scene_end or on_scene_start is
    // kept for the end of a later frame.
    requested_scene_ = Scene{};
    // The end of a scene is a clean-up, never a destruction: nothing that leaves is "killed".
    for_each_existing([](Instance& i) { i.on_scene_end(); });
    for (auto& owned : instances_)
        if (!owned->persistent) owned->vanish();
    scene_ = next;
    for (auto& [id, place] : scenes_)
        if (id == next) place(*this);
    for_each_existing([](Instance& i) { i.on_scene_start(); });
}

// ---- The frame ------------------------------------------------------------------------------

template <typename Handler>
void World::each_active(Handler handler) {
    // Instances made during the pass wait for the next frame; destroyed ones are skipped.
    const std::size_t end = instances_.size();
    // Goes by index because a handler may add instances and make the vector reallocate.
    for (std::size_t n = 0; n < end; ++n) {
        Instance& i = *instances_[n];
        if (i.exists() && !i.fresh_) handler(i);
    }
}

template <typename Handler>
void World::for_each_existing(Handler handler) {
    const std::size_t end = instances_.size();
    for (std::size_t n = 0; n < end; ++n)
        if (instances_[n]->exists()) handler(*instances_[n]);
}

void World::run_frame(const InputSnapshot& input) {
    ++frame_;
    input_ = input;
    for (auto& owned : instances_) {
        owned->fresh_ = false;
        // The position before this frame's motion, to which run_touches returns an instance that
        // meets something solid.
        owned->xprevious = owned->x;
        owned->yprevious = owned->y;
    }
    while (!replies_.empty()) {
        // Taken off the queue before the handlers run, so a reply queued by one of them is
        // delivered in this same loop.
        Reply reply = std::move(replies_.front());
        replies_.pop_front();
        each_active([&](Instance& i) { i.on_reply(reply); });
    }
    each_active([](Instance& i) { i.step_begin(); });
    each_active([this](Instance& i) { run_timers(i); });
    each_active([](Instance& i) { i.step(); });
    each_active([this](Instance& i) { move(i); });
    run_touches();
    each_active([](Instance& i) { i.step_end(); });
    each_active([this](Instance& i) { animate(i); });
    draw_all();
    if (devices_.audio) devices_.audio->update();
    // Comes after drawing, so this frame still shows the old scene and the new one is first drawn
    // in the next.
    if (requested_scene_.valid()) change_scene();
    sweep();
}

void World::run_timers(Instance& instance) {
    // A timer's handler may start, stop or add timers, or end the instance.
    for (std::size_t n = 0; n < instance.timers_.size() && instance.exists(); ++n) {
        Timer& t = *instance.timers_[n];
        if (t.left_ > 0 && --t.left_ == 0) {
            // Set before the handler runs, so that a restart made there is not overwritten.
            t.left_ = -1;
            (instance.*t.on_expire_)();
        }
    }
}

void World::move(Instance& i) {
    if (i.path_) {
        i.path_position_ += i.path_speed_;
        i.move_to(i.path_origin_ + i.path_->at(i.path_position_));
        if (i.path_position_ >= i.path_->length()) {
            // Cleared first, so that on_path_end can start another path.
            i.path_ = nullptr;
            i.on_path_end();
        }
        return;
    }
    if (i.friction != 0 && i.speed_ != 0) {
        // A positive friction brings the speed to 0 and not past it: 0.3 less 0.5 gives 0.
        double s = i.speed_ > 0 ? std::max(0.0, i.speed_ - i.friction) : std::min(0.0, i.speed_ + i.friction);
        i.set_speed(s);
    }
    if (i.gravity != 0) i.add_motion(i.gravity_direction, i.gravity);
    i.x += i.hspeed_;
    i.y += i.vspeed_;
}

void World::run_touches() {
    // Every pair is found first and then told, so both sides hear of a touch even when the
    // first handler destroys either of them.
    // Nothing moves while they are collected, so each box is worked out once, and each touched
    // family is laid out once as a packed list of its members' boxes.
    touch_events_.clear();
    touch_boxes_.resize(slots_.size());
    const std::size_t end = instances_.size();
    for (std::size_t n = 0; n < end; ++n) {
        Instance& i = *instances_[n];
        if (i.exists() && !i.fresh_) touch_boxes_[i.slot_] = i.box();
    }
    // A new round number puts the families' target lists out of date at once, without visiting
    // them.
    ++touch_round_;
    for (std::size_t n = 0; n < end; ++n) {
        Instance& self = *instances_[n];
        if (!self.exists() || self.fresh_ || self.touches_.empty()) continue;
        const Box mine = touch_boxes_[self.slot_];
        for (Touch* touch : self.touches_) {
            for (const TouchTarget& other : touch_targets(*touch->family_)) {
                if (other.instance != &self && mine.overlaps(other.box))
                    touch_events_.push_back({&self, other.instance, touch, self.touch_order()});
            }
        }
    }
    // Lower orders are told first; equal orders keep the order in which the touches were found.
    std::stable_sort(touch_events_.begin(), touch_events_.end(),
                     [](const TouchEvent& a, const TouchEvent& b) { return a.order < b.order; });
    for (const TouchEvent& e : touch_events_) {
        // Touching something solid puts the instance back where it stood before this frame's
        // motion, so that its handler can turn it away.
        if (e.other->solid && !e.self->solid) {
            // An instance that moved from 10 to 14 into a wall stands at 10 again when its handler
            // runs. This is repeated for each solid touch.
            e.self->x = e.self->xprevious;
            e.self->y = e.self->yprevious;
        }
        e.touch->call_(*e.self, *e.other, e.touch->handler_);
    }
}

const std::vector<World::TouchTarget>& World::touch_targets(const KindInfo& kind) {
    Family& f = family_of(kind);
    if (f.touch_round != touch_round_) {
        f.touch_round = touch_round_;
        f.touch_targets.clear();
        for (std::size_t n = first_alive(f); n < f.members.size(); ++n) {
            Instance* other = f.members[n];
            // The same test as when the boxes were filled in, so only boxes of this round are
            // read.
            if (other->exists() && !other->fresh_)
                f.touch_targets.push_back({touch_boxes_[other->slot_], other});
        }
    }
    return f.touch_targets;
}

void World::animate(Instance& i) {
    int frames = i.frame_count();
    if (frames <= 0 || i.image_speed == 0) return;
    i.image_index += i.image_speed;
    if (i.image_index >= frames) {
        // With 4 frames, 4.3 becomes 0.3. A speed above the frame count still gives one
        // on_animation_end.
        i.image_index = std::fmod(i.image_index, frames);
        i.on_animation_end();
    } else if (i.image_index < 0) {
        i.image_index = std::fmod(i.image_index, frames) + frames;
        // With 4 frames, -0.2 has become 3.8, but -4 has become 4, which is past the last frame.
        if (i.image_index >= frames) i.image_index = 0;
        i.on_animation_end();
    }
}

void World::draw_all() {
    draw_list_.clear();
    draw_order_.clear();
    for (auto& owned : instances_)
        if (owned->exists() && owned->visible) draw_order_.push_back(owned.get());
    // Greater depth is drawn first and lies underneath; equal depths keep the order of creation.
    std::stable_sort(draw_order_.begin(), draw_order_.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    painter_.set_layer(Layer::world);
    for (Instance* i : draw_order_)
        if (i->exists()) i->draw(painter_);
    painter_.set_layer(Layer::overlay);
    for (Instance* i : draw_order_)
        if (i->exists()) i->draw_overlay(painter_);
    painter_.set_layer(Layer::world);
    // The colour, alignment and font stay as the handlers left them.
    painter_.surface_reset_target();
}

void World::sweep() {
    // Memory of ended instances goes only here, between frames, so that a handler can go on
    // safely after its own instance was destroyed.
    bool any = std::any_of(instances_.begin(), instances_.end(), [](auto& o) { return o->dead_; });
    if (!any) return;
    // Families go first: testing their pointers reads the instances, which the last erase frees.
    for (auto& f : families_) {
        std::erase_if(f->members, [](Instance* i) { return i->dead_; });
        f->first_alive = 0;
    }
    std::erase_if(instances_, [](auto& o) { return o->dead_; });
}

}  // namespace rt
