#pragma once
// Instances and kinds. A kind is a class derived through Kind<Self, Parent>; its handlers are
// virtual functions, its timers and touch handlers are members that register themselves.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/devices.hpp"
#include "runtime/geometry.hpp"
#include "runtime/sprite.hpp"

namespace rt {

class World;
class Instance;
class Painter;
template <typename T>
class Ref;

/// What the runtime knows of a kind: its name and its parent, for families.
struct KindInfo {
    std::string_view name;
    const KindInfo* parent = nullptr;
    int id = 0;
    bool is_a(const KindInfo& family) const {
        for (const KindInfo* k = this; k; k = k->parent)
            if (k == &family) return true;
        return false;
    }
};

namespace detail {
int next_kind_id();
template <typename T>
constexpr std::string_view type_name() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    std::string_view name = f.substr(start, end - start);
    auto colons = name.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}
}  // namespace detail

/// A frame-counting timer of an instance. Timers of one instance run in number order, in the
/// timer phase of a frame. Started with n > 0 it runs out after n frames; 0 or less stops it.
class Timer {
  public:
    template <typename Self>
    Timer(Self* owner, int number, void (Self::*on_expire)());
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(int frames) { left_ = frames > 0 ? frames : -1; }
    void start(double frames) { start(static_cast<int>(frames)); }  // whole frames only
    void stop() { left_ = -1; }
    /// Frames until it runs out; -1 when stopped.
    int left() const { return left_; }
    bool running() const { return left_ > 0; }
    int number() const { return number_; }

  private:
    friend class World;
    int number_;
    int left_ = -1;
    void (Instance::*on_expire_)();
};

/// A handler for touching members of another family, run after the frame's motion.
class Touch {
  public:
    template <typename Self, typename Other>
    Touch(Self* owner, void (Self::*handler)(Other&));
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    const KindInfo& family() const { return *family_; }

  private:
    friend class World;
    const KindInfo* family_;
    alignas(void*) unsigned char handler_[2 * sizeof(void*)];
    void (*call_)(Instance& self, Instance& other, const unsigned char* handler);
};

/// A route of straight legs that an instance can follow, drawn as points relative to where the
/// follower starts.
struct Path {
    std::vector<Vec2> points;
    double length() const;
    /// The point at a distance along the route; the last point beyond its end.
    Vec2 at(double distance) const;
};

/// The common state of every instance: position, motion, picture and the handlers.
class Instance {
  public:
    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    virtual ~Instance() = default;

    static const KindInfo& kind_info() {
        static const KindInfo info{"instance", nullptr, detail::next_kind_id()};
        return info;
    }
    virtual const KindInfo& kind() const { return kind_info(); }

    // ---- Handlers ---------------------------------------------------------------------------
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void step_begin() {}
    virtual void step() {}
    virtual void step_end() {}
    virtual void draw(Painter& painter);  // in the world; draws the sprite by default
    virtual void draw_overlay(Painter&) {}
    virtual void on_scene_start() {}
    virtual void on_scene_end() {}
    virtual void on_reply(const Reply&) {}
    virtual void on_animation_end() {}
    virtual void on_path_end() {}
    /// Touch handlers of a kind with a lower order run first within a frame.
    virtual int touch_order() const { return 0; }

    // ---- Position and motion ----------------------------------------------------------------
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;  // where it stood at the start of this frame
    double xstart = 0, ystart = 0;
    double gravity = 0, gravity_direction = 270, friction = 0;
    int depth = 0;  // lower is drawn in front
    bool visible = true;
    bool persistent = false;  // survives a change of scene
    bool solid = false;

    double speed() const { return speed_; }
    double direction() const { return direction_; }
    double hspeed() const { return hspeed_; }
    double vspeed() const { return vspeed_; }
    void set_speed(double s);
    void set_direction(double d);
    void set_hspeed(double h);
    void set_vspeed(double v);
    void set_motion(double direction, double speed);
    void add_motion(double direction, double speed);
    Vec2 position() const { return {x, y}; }
    /// Follows a path from where the instance stands, `speed` pixels a frame, in the motion
    /// phase; at its end the instance stops there and hears `on_path_end`.
    void follow_path(const Path& path, double speed);
    bool on_path() const { return path_ != nullptr; }
    /// Reflects the motion off the solid instances it would run into, as a touch handler of a
    /// solid thing does once the instance has been put back where it stood before the frame's motion.
    void bounce_off_solids();
    void move_to(Vec2 p) { x = p.x, y = p.y; }

    // ---- Picture ----------------------------------------------------------------------------
    Sprite sprite;
    double image_index = 0, image_speed = 1;
    double image_xscale = 1, image_yscale = 1, image_angle = 0;
    Colour image_blend = white;
    double image_alpha = 1;
    Sprite mask;  // collision box taken from this sprite when valid, else from `sprite`

    int frame_count() const;
    int sprite_width() const;
    int sprite_height() const;
    /// The collision box in the room, from the mask's or sprite's box, origin and scale.
    Box box() const { return box_at(x, y); }
    Box box_at(double at_x, double at_y) const;
    Vec2 box_centre() const { return box().centre(); }

    // ---- Life -------------------------------------------------------------------------------
    World& world() const { return *world_; }
    void destroy();
    /// Alive, active and not destroyed: what the families count.
    bool exists() const { return !dead_ && active_; }
    bool alive() const { return !dead_; }
    bool active() const { return active_; }
    std::uint64_t serial() const { return serial_; }
    Timer* timer(int number);

  protected:
    /// Ends the instance without running its destruction handler (a scene's end).
    void vanish();

  private:
    friend class World;
    friend class Timer;
    friend class Touch;
    template <typename T>
    friend class Ref;
    World* world_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint32_t slot_ = 0;
    bool dying_ = false, dead_ = false, active_ = true, fresh_ = true;
    double speed_ = 0, direction_ = 0, hspeed_ = 0, vspeed_ = 0;
    const Path* path_ = nullptr;
    double path_speed_ = 0, path_position_ = 0;
    Vec2 path_origin_;
    static constexpr std::size_t timers_at_once = 8, touches_at_once = 16;
    std::vector<Timer*> timers_;  // kept in number order
    std::vector<Touch*> touches_;
};

/// The base of every kind: `class o_e_lich final : public Kind<o_e_lich, o_enemy>`.
template <typename Self, typename Parent>
class Kind : public Parent {
  public:
    using Base = Parent;
    static const KindInfo& kind_info() {
        static const KindInfo info{detail::type_name<Self>(), &Parent::kind_info(), detail::next_kind_id()};
        return info;
    }
    const KindInfo& kind() const override { return kind_info(); }
};

template <typename Self>
Timer::Timer(Self* owner, int number, void (Self::*on_expire)())
    : number_(number), on_expire_(static_cast<void (Instance::*)()>(on_expire)) {
    Instance& self = *owner;
    // A kind with timers mostly has several: room for them at once, not one growth each.
    if (self.timers_.empty()) self.timers_.reserve(Instance::timers_at_once);
    auto it = self.timers_.begin();
    while (it != self.timers_.end() && (*it)->number_ <= number) ++it;
    self.timers_.insert(it, this);
}

template <typename Self, typename Other>
Touch::Touch(Self* owner, void (Self::*handler)(Other&)) : family_(&Other::kind_info()) {
    // The handler is kept as bytes and read back as its own type by the matching caller.
    using Typed = void (Self::*)(Other&);
    static_assert(sizeof(Typed) <= sizeof(handler_) && std::is_trivially_copyable_v<Typed>);
    std::memcpy(handler_, &handler, sizeof(Typed));
    call_ = [](Instance& self, Instance& other, const unsigned char* stored) {
        Typed typed;
        std::memcpy(&typed, stored, sizeof(Typed));
        (static_cast<Self&>(self).*typed)(static_cast<Other&>(other));
    };
    std::vector<Touch*>& touches = static_cast<Instance&>(*owner).touches_;
    // The same for touches: an enemy has ten.
    if (touches.empty()) touches.reserve(Instance::touches_at_once);
    touches.push_back(this);
}

}  // namespace rt
