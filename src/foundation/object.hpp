#pragma once
// The base of every kind of the game: an instance that knows the game-wide variables.

#include "foundation/globals.hpp"
#include "runtime/world.hpp"

namespace hk {

using rt::Kind;
using rt::Ref;
using rt::Timer;
using rt::Touch;

class Object : public rt::Instance {
  public:
    Globals& globals() const { return *static_cast<Globals*>(world().context()); }
    const rt::InputSnapshot& input() const { return world().input(); }
    rt::Dice& dice() const { return world().dice(); }

    template <std::derived_from<rt::Instance> T>
    T& create(double at_x, double at_y) const {
        return world().create<T>(at_x, at_y);
    }
    template <std::derived_from<rt::Instance> T>
    T& create(rt::Vec2 at) const {
        return world().create<T>(at);
    }
    template <std::derived_from<rt::Instance> T>
    rt::FamilyRange<T> each() const {
        return world().each<T>();
    }
    template <std::derived_from<rt::Instance> T>
    int count() const {
        return world().count<T>();
    }
    template <std::derived_from<rt::Instance> T>
    T* find() const {
        return world().find<T>();
    }
    /// The picture's centre for a 16×16 kind drawn from its top-left corner.
    rt::Vec2 centre() const { return {x + 8, y + 8}; }
};

}  // namespace hk
