#pragma once
// The world: the instances of the current scene and of the whole program, the frame loop that
// runs their handlers, families, collisions, scenes and the devices.

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/devices.hpp"
#include "runtime/dice.hpp"
#include "runtime/draw.hpp"
#include "runtime/input.hpp"
#include "runtime/instance.hpp"
#include "runtime/painter.hpp"

namespace rt {

struct Scene {
    std::int16_t id = -1;
    constexpr bool valid() const { return id >= 0; }
    constexpr bool operator==(const Scene&) const = default;
};

/// The devices a world talks to. Tests and the headless driver give stand-ins.
struct Devices {
    Audio* audio = nullptr;
    Files* files = nullptr;
    SaveGroups* save_groups = nullptr;
    Dialogs* dialogs = nullptr;
    Machine* machine = nullptr;
    const TextMetrics* text_metrics = nullptr;
};

template <typename T>
class Ref;

/// The members of a family that exist now, in creation order. Safe while the loop's body
/// creates and destroys: those made during the loop are not visited, those destroyed are skipped.
template <typename T>
class FamilyRange {
  public:
    class iterator {
      public:
        iterator(const std::vector<Instance*>* list, std::size_t i, std::size_t end)
            : list_(list), i_(i), end_(end) {
            skip();
        }
        T& operator*() const { return static_cast<T&>(*(*list_)[i_]); }
        T* operator->() const { return &**this; }
        iterator& operator++() {
            ++i_;
            skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

      private:
        void skip() {
            while (i_ < end_ && !(*list_)[i_]->exists()) ++i_;
        }
        const std::vector<Instance*>* list_;
        std::size_t i_, end_;
    };

    explicit FamilyRange(const std::vector<Instance*>& list, std::size_t start = 0)
        : list_(&list), start_(start), end_(list.size()) {}
    iterator begin() const { return {list_, start_, end_}; }
    iterator end() const { return {list_, end_, end_}; }

  private:
    const std::vector<Instance*>* list_;
    std::size_t start_, end_;
};

class World {
  public:
    World(const SpriteTable& sprites, Devices devices);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- Instances ----------------------------------------------------------------------------
    /// Makes an instance; it exists and counts at once, and its creation handler has run when
    /// this returns. Its first timers, steps and motion come in the next frame.
    template <std::derived_from<Instance> T>
    T& create(double x, double y) {
        auto owned = std::make_unique<T>();
        T& made = *owned;
        adopt(std::move(owned), x, y);
        made.on_create();
        return made;
    }
    template <std::derived_from<Instance> T>
    T& create(Vec2 at) {
        return create<T>(at.x, at.y);
    }

    template <std::derived_from<Instance> T>
    FamilyRange<T> each() {
        Family& f = family_of(T::kind_info());
        return FamilyRange<T>(f.members, first_alive(f));
    }
    template <std::derived_from<Instance> T>
    int count() {
        return count_of(T::kind_info());
    }
    template <std::derived_from<Instance> T>
    T* find() {
        return static_cast<T*>(first_of(T::kind_info()));
    }
    template <std::derived_from<Instance> T>
    bool exists() {
        return first_of(T::kind_info()) != nullptr;
    }
    int count_of(const KindInfo& kind);
    Instance* first_of(const KindInfo& kind);
    const std::vector<Instance*>& family(const KindInfo& kind) { return family_of(kind).members; }
    /// Every instance, active or not, in creation order (for tests and the driver's state).
    std::vector<Instance*> all_instances() const;

    /// Deactivated instances keep their state but run no handler, are not drawn and are not
    /// found by families or collisions until activated again.
    void deactivate(const KindInfo& family);
    void activate(const KindInfo& family);
    template <std::derived_from<Instance> T>
    void deactivate() {
        deactivate(T::kind_info());
    }
    template <std::derived_from<Instance> T>
    void activate() {
        activate(T::kind_info());
    }
    void deactivate_all();
    void activate_all();
    void set_active(Instance& instance, bool active);

    // ---- Collisions -------------------------------------------------------------------------
    /// The first member of a family (other than `self`) whose box meets `box`.
    Instance* meeting(const Box& box, const KindInfo& family, const Instance* self = nullptr);
    template <std::derived_from<Instance> T>
    T* meeting(const Box& box, const Instance* self = nullptr) {
        return static_cast<T*>(meeting(box, T::kind_info(), self));
    }
    /// Would `self` meet a member of the family if it stood at (x, y)?
    template <std::derived_from<Instance> T>
    T* place(const Instance& self, double at_x, double at_y) {
        return meeting<T>(self.box_at(at_x, at_y), &self);
    }
    template <std::derived_from<Instance> T>
    T* at_point(Vec2 p) {
        return meeting<T>(Box{p.x, p.y, p.x + 1e-9, p.y + 1e-9});
    }
    /// The first solid instance (other than `self`) whose box meets `box`.
    Instance* solid_meeting(const Box& box, const Instance* self = nullptr);
    /// The first member of the family that the segment from `a` to `b` crosses.
    Instance* crossing(Vec2 a, Vec2 b, const KindInfo& family, const Instance* self = nullptr);
    template <std::derived_from<Instance> T>
    T* crossing(Vec2 a, Vec2 b, const Instance* self = nullptr) {
        return static_cast<T*>(crossing(a, b, T::kind_info(), self));
    }

    // ---- Scenes -----------------------------------------------------------------------------
    using Placement = std::function<void(World&)>;
    void add_scene(Scene scene, Placement place);
    /// Changes the scene at the end of this frame (at once, between frames).
    void goto_scene(Scene scene) { requested_scene_ = scene; }
    Scene scene() const { return scene_; }
    /// Starts a scene now, outside a frame (the program's first scene, tests).
    void start_scene(Scene scene);

    // ---- The frame --------------------------------------------------------------------------
    void run_frame(const InputSnapshot& input);
    const InputSnapshot& input() const { return input_; }
    std::uint64_t frame() const { return frame_; }
    int frame_rate = 60;
    /// The frames shown in a second as the loop that shows them measured it; 0 until it has.
    int measured_rate = 0;
    /// Answers that arrived; they are handed out at the start of the next frame.
    void post_reply(Reply reply) { replies_.push_back(std::move(reply)); }

    const DrawList& draw_list() const { return draw_list_; }
    Painter& painter() { return painter_; }
    const SpriteTable& sprites() const { return sprites_; }

    // ---- Dice -------------------------------------------------------------------------------
    /// The play's dice, which a seed makes repeatable.
    Dice& dice() { return dice_; }
    /// Dice for looks only (flicker, sparkle), apart from the play's so that drawing never
    /// changes a castle.
    Dice& cosmetic_dice() { return cosmetic_dice_; }

    // ---- Devices ----------------------------------------------------------------------------
    Audio& audio() { return *devices_.audio; }
    Files& files() { return *devices_.files; }
    SaveGroups& save_groups() { return *devices_.save_groups; }
    Dialogs& dialogs() { return *devices_.dialogs; }
    Machine& machine() { return *devices_.machine; }

    /// The program's own object (settings, run variables), owned by whoever made the world.
    void set_context(void* context) { context_ = context; }
    void* context() const { return context_; }

    bool ending() const { return ending_; }
    void end_program() { ending_ = true; }

  private:
    friend class Instance;
    template <typename T>
    friend class Ref;
    struct Slot {
        Instance* instance = nullptr;
        std::uint64_t serial = 0;
    };
    struct TouchEvent {
        Instance* self;
        Instance* other;
        Touch* touch;
        int order;
    };

    /// One member that can be touched this round, with its box.
    struct TouchTarget {
        Box box;
        Instance* instance;
    };
    /// The members of a kind and its descendants, in creation order, with the dead among them
    /// until the sweep; `live` counts those that exist, and every member before `first_alive`
    /// is dead, so that a room's removed instances are not walked over again and again.
    struct Family {
        std::vector<Instance*> members;
        int live = 0;
        std::size_t first_alive = 0;
        // The members that can be touched in the current round of touches, with their boxes.
        std::vector<TouchTarget> touch_targets;
        std::uint64_t touch_round = 0;
    };
    Family& family_of(const KindInfo& kind) {
        auto id = static_cast<std::size_t>(kind.id);
        return id < families_.size() ? *families_[id] : add_families(id);
    }
    Family& add_families(std::size_t up_to);
    static std::size_t first_alive(Family& f) {
        // The dead never come back, so the mark only moves on until the sweep.
        while (f.first_alive < f.members.size() && f.members[f.first_alive]->dead_) ++f.first_alive;
        return f.first_alive;
    }
    /// Counts an instance in or out of its families as it starts or stops existing.
    void count_in(Instance& instance, int by);
    void adopt(std::unique_ptr<Instance> owned, double x, double y);
    /// An instance has ended: it leaves its slot and its families' counts.
    void ended(Instance& instance);
    Instance* in_slot(std::uint32_t slot, std::uint64_t serial) const;
    template <typename Handler>
    void each_active(Handler handler);
    template <typename Handler>
    void for_each_existing(Handler handler);
    void run_timers(Instance& instance);
    void move(Instance& instance);
    void run_touches();
    /// The members of a family that take part in this round of touches, laid out once a round.
    const std::vector<TouchTarget>& touch_targets(const KindInfo& kind);
    void animate(Instance& instance);
    void draw_all();
    void change_scene();
    void sweep();

    const SpriteTable& sprites_;
    Devices devices_;
    std::vector<std::unique_ptr<Instance>> instances_;
    // Each family on its own, so that its list stays where it is while new kinds' families are
    // added under a loop over it.
    std::vector<std::unique_ptr<Family>> families_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_slots_;
    std::uint64_t next_serial_ = 1;
    std::vector<std::pair<Scene, Placement>> scenes_;
    Scene scene_, requested_scene_;
    InputSnapshot input_;
    std::uint64_t frame_ = 0;
    std::deque<Reply> replies_;
    DrawList draw_list_;
    Painter painter_;
    Dice dice_, cosmetic_dice_{0x5eed};
    std::vector<TouchEvent> touch_events_;
    std::vector<Box> touch_boxes_;  // by slot, while the touches are collected
    std::uint64_t touch_round_ = 0;
    std::vector<Instance*> draw_order_;
    void* context_ = nullptr;
    bool ending_ = false;
};

/// A reference to another instance that reads as empty once that one has been destroyed.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T& target) : world_(target.world_), slot_(target.slot_), serial_(target.serial_) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    T* get() const {
        if (!world_) return nullptr;
        return static_cast<T*>(world_->in_slot(slot_, serial_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { world_ = nullptr; }

  private:
    World* world_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace rt
