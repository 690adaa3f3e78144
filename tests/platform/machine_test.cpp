// Programs the machine starts on the game's behalf, such as the document viewer.

#include <gtest/gtest.h>

#include "platform/machine.hpp"

namespace platform {
namespace {

TEST(Machine, AProgramThatCannotBeStartedIsReportedAsNotStarted) {
    EXPECT_TRUE(spawn_detached({"true"}));
    EXPECT_FALSE(spawn_detached({"/nonexistent/document-viewer", "Manual/Manual_2_ENG.PDF"}));
    EXPECT_FALSE(spawn_detached({"harrowkeep-no-such-viewer"}));
    EXPECT_FALSE(spawn_detached({}));
}

}  // namespace
}  // namespace platform
