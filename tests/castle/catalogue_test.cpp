// A few seeds drawn as text and kept with the sources: a change to generation that was not meant
// shows up here. After a change that was meant, run with HK_UPDATE_CATALOGUE=1 and review the diff.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "castle/model/generation.hpp"
#include "castle_text.hpp"

namespace hk {
namespace {

TEST(Catalogue, DrawnSeedsStayAsCommitted) {
    struct Entry {
        std::uint64_t seed;
        bool labyrinth;
    };
    bool update = std::getenv("HK_UPDATE_CATALOGUE") != nullptr;
    for (auto [seed, labyrinth] : {Entry{1, false}, Entry{42, true}, Entry{666, false}, Entry{1023, true}}) {
        rt::Dice dice;
        Castle castle =
            generate_castle(seed, dice, {.patterns = 113, .terrains = 115, .labyrinth = labyrinth});
        std::string drawn = fmt::format("seed {}{}, 112 patterns, 114 terrains\n", seed,
                                        labyrinth ? " with the labyrinth" : "") +
                            test::castle_text(castle);
        std::string path = fmt::format("{}/seed_{:03}.txt", HK_CATALOGUE_DIR, seed);
        if (update) std::ofstream(path, std::ios::binary) << drawn;
        auto kept = test::read_text_file(path);
        ASSERT_TRUE(kept) << path << " is missing; HK_UPDATE_CATALOGUE=1 writes it";
        EXPECT_EQ(*kept, drawn) << path;
    }
}

}  // namespace
}  // namespace hk
