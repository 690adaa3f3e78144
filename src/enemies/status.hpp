#pragma once
// The status line as the enemies use it.

namespace hk {

class o_game;

/// Shows a text on the run screen's status line for its usual time.
void show_status(o_game& game, int text_id);

}  // namespace hk
