// The manual's sources, and the files that the title screen and the manual viewer open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "manual.hpp"

namespace {

namespace fs = std::filesystem;

// Checks the booklet parser on small sources built in memory, then the real sources and the files
// that belong to them. Every .txt in HK_MANUAL_DIR is parsed, and the codes found there give the
// names of the PDFs looked for under HK_GAME_DIR. The viewer's pages are checked by the height in
// their headers. A file that cannot be opened reads as empty text, so it fails the comparison that
// follows instead of stopping the run.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The height stored in a PNG's header.
int png_height(const fs::path& path) {
    const std::string bytes = read(path);
    // The length is tested first, so the loop below can read up to byte 23.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return -1;
    int h = 0;
    // The height is stored high byte first: 0, 0, 1, 124 gives 1 * 256 + 124 = 380. The cast keeps
    // bytes from 128 up from counting as negative.
    for (int i = 20; i < 24; ++i) h = h * 256 + static_cast<unsigned char>(bytes[i]);
    return h;
}

// The smallest source with all eight numbered pages. With the viewer line it is still incomplete
// until page 7xbox is added.
std::string all_pages(bool viewer) {
    std::string text = "booklet\tT\nfont\tDejaVu Sans\n";
    if (viewer) text += "viewer\n";
    for (int n = 1; n <= 8; ++n) text += "page\t" + std::to_string(n) + "\tTITLE\ntext\tsome words\n";
    return text;
}

TEST(Manual, SourceMistakesNameTheirFileAndLine) {
    struct Case {
        std::string source, message;
    };
    const std::string head = "booklet\tT\nfont\tDejaVu Sans\n";
    const std::vector<Case> cases = {
        {head + "text\tbefore\n", "m.txt:3: \"text\" before the first page"},
        {head + "page\t1\tA\nlook\tx\n", "m.txt:4: unknown word \"look\""},
        {head + "page\t1\tA\npictures\tgem:x\n", "m.txt:4: \"gem:x\" is no sprite:frame"},
        {head + "page\t1\tA\npictures\t\n", "m.txt:4: no pictures"},
        {head + "page\t1\tA\nitem\tgem:0\n", "m.txt:4: \"item\" takes 2 tab-separated fields"},
        {head + "page\t1\tA\npage\t1\tB\n", "m.txt:4: page 1 again"},
        {head + "page\t1\tA\n", "missing page 2"},
        {"font\tDejaVu Sans\n" + all_pages(false).substr(all_pages(false).find("page")),
         "no \"booklet\" line"},
        {all_pages(true), "the viewer's booklet needs page 7xbox"},
        {all_pages(false) + "page\t9\tX\n", "\"9\" is no page number"},
    };
    for (const Case& c : cases) {
        try {
            manual::parse_booklet(c.source, "m.txt");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const manual::SourceError& error) {
            // Searched for within the text, since the expected message may be only part of it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    const manual::Booklet fine =
        manual::parse_booklet(all_pages(true) + "page\t7xbox\tPAD\nitem\tgem:2 money:0\t<b>x</b>\n", "m.txt");
    // Eight numbered pages and 7xbox, which comes last at index 8.
    ASSERT_EQ(fine.pages.size(), 9u);
    EXPECT_TRUE(fine.viewer);
    EXPECT_EQ(fine.pages[8].blocks.at(0).pictures.at(0).frame, 2);
    EXPECT_EQ(fine.pages[8].blocks.at(0).pictures.at(1).sprite, "money");
}

TEST(Manual, EveryBookletOfTheTitleIsPrintedAndTheViewerHasItsPages) {
    std::set<std::string> codes;
    int viewers = 0;
    for (const auto& item : fs::directory_iterator(HK_MANUAL_DIR)) {
        if (item.path().extension() != ".txt") continue;
        const manual::Booklet booklet = manual::parse_booklet(read(item.path()), item.path().string());
        // The insert fails on a repeated code, which the comparison of sets below could not show.
        EXPECT_TRUE(codes.insert(booklet.code).second) << booklet.code;
        viewers += booklet.viewer ? 1 : 0;
    }
    // The files that the title screen opens for each language.
    EXPECT_EQ(codes, (std::set<std::string>{"RUS", "GRE", "SLO", "BEL", "ENG", "UKR", "POR-BRA", "DEU", "CHI",
                                            "JAP"}));
    EXPECT_EQ(viewers, 1);
    const fs::path game = HK_GAME_DIR;
    for (const std::string& code : codes) {
        const fs::path pdf = game / "Manual" / ("Manual_2_" + code + ".PDF");
        EXPECT_EQ(read(pdf).substr(0, 5), "%PDF-") << pdf;
    }
    // The viewer's pages, in the working directory and under Manual/Built-in, 380 pixels high.
    std::vector<std::string> pages;
    for (int n = 1; n <= 8; ++n) pages.push_back("m" + std::to_string(n) + ".png");
    pages.push_back("m7xbox.png");
    for (const fs::path& folder : {game, game / "Manual" / "Built-in"})
        for (const std::string& page : pages) EXPECT_EQ(png_height(folder / page), 380) << folder / page;
}

}  // namespace
