#pragma once
// Debug lines and the debug console that debug mode (the marker file) shows on Tab.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/object.hpp"

namespace hk {

/// Writes a line to the platform's debug output.
void show_debug_message(const Globals& globals, std::string_view text);
inline void show_debug_message(const Object& self, std::string_view text) {
    show_debug_message(self.globals(), text);
}

/// The log console of debug mode: every logged line, drawn over the scene while shown.
class o_console final : public Kind<o_console, Object> {
  public:
    std::vector<std::string> msg_list;
    bool show = false;

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
};

/// Adds a line to the console when there is one; otherwise does nothing.
void log(rt::World& world, std::string_view text);

}  // namespace hk
