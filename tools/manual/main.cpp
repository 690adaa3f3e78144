// The manual compiler: reads assets/manual/*.txt and the sprite sources, and prints each booklet to
// Manual/Manual_2_<code>.PDF and, for the viewer's booklet, to the page images m1.png .. m8.png
// (and m7xbox.png) in the game folder and in Manual/Built-in.

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "common/files.hpp"
#include "common/options.hpp"
#include "folders.hpp"
#include "manual.hpp"
#include "output.hpp"
#include "picture.hpp"
#include "source.hpp"

namespace fs = std::filesystem;

namespace {

// The page, in pixels of the page images and points of the PDF.
constexpr double page_width = 270, page_height = 380;
constexpr double margin = 16;
// The title band ends at 40, so the body starts 8 below it. The body ends at 350, just above the
// foot, whose text starts at 354.
constexpr double body_top = 48, body_bottom = page_height - 30;
// Draft prints pages that run over instead of stopping, to look at them.
bool draft = false;

// Sprites are printed at twice their size, those larger than a tile at their own.
int picture_scale(cairo_surface_t* image) {
    // The larger side decides: a 16 by 16 sprite prints at 32 by 32, while one of 17 by 8 stays as
    // it is.
    return std::max(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)) > 16 ? 1 : 2;
}

// Each part runs from 0 to 1, as Cairo takes it.
struct Rgb {
    double r, g, b;
};
constexpr Rgb paper{0.957, 0.929, 0.855}, ink{0.078, 0.071, 0.122}, red{0.659, 0.063, 0.141},
    grey{0.47, 0.50, 0.52};

void set_colour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// The sprites' frames as Cairo images, made when first drawn.
class Pictures {
  public:
    Pictures(std::vector<sprites::Sprite> all, sprites::Palette palette) : palette_(std::move(palette)) {
        // When two sprites share a name the first one stays, since emplace does not replace an
        // entry.
        for (sprites::Sprite& s : all) sprites_.emplace(s.name, std::move(s));
    }

    // The surface returned belongs to this object, so callers must not destroy it. The file and
    // line are those of the booklet and serve only to say where a wrong sprite name or frame
    // number was written.
    cairo_surface_t* frame(const manual::Picture& p, const std::string& file, int line) {
        const auto it = sprites_.find(p.sprite);
        if (it == sprites_.end()) throw manual::SourceError(file, line, "no sprite \"" + p.sprite + "\"");
        if (p.frame >= static_cast<int>(it->second.frames.size()))
            throw manual::SourceError(file, line,
                                      "sprite \"" + p.sprite + "\" has no frame " + std::to_string(p.frame));
        const std::string key = p.sprite + ":" + std::to_string(p.frame);
        // Each frame is converted once and kept, as the layout asks for the same picture several
        // times: for its width, its height and its drawing.
        auto found = images_.find(key);
        if (found != images_.end()) return found->second.get();
        const sprites::Rgba rgba =
            sprites::to_rgba(it->second.frames[static_cast<std::size_t>(p.frame)], palette_);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rgba.width, rgba.height);
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        // Cairo may pad its rows, so each row is found by the stride in bytes and not by the
        // width.
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < rgba.height; ++y)
            for (int x = 0; x < rgba.width; ++x) {
                // The source holds four bytes a pixel: red, green, blue, alpha. Cairo wants one
                // 32-bit number with alpha on top and the colours already multiplied by it. Alpha
                // is taken as all or nothing, so no multiplying is needed: an opaque 255, 0, 0
                // becomes 0xFFFF0000 and a pixel with alpha 0 becomes 0.
                const unsigned char* s = &rgba.pixels[static_cast<std::size_t>((y * rgba.width + x) * 4)];
                auto* d = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
                *d = s[3] ? (0xFFu << 24) | (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2]
                          : 0;
            }
        // Cairo must be told that the pixels were written behind its back, or it may draw from an
        // older copy.
        cairo_surface_mark_dirty(image);
        return images_.emplace(key, Surface(image, cairo_surface_destroy)).first->second.get();
    }

  private:
    sprites::Palette palette_;
    std::map<std::string, sprites::Sprite> sprites_;
    // Keyed by sprite and frame, as in "name:3". The entries own the surfaces and are kept as long
    // as this object, so the pointers that frame hands out stay valid meanwhile.
    std::map<std::string, Surface> images_;
};

/// Lays out and draws the pages of one booklet on any Cairo surface.
class Printer {
  public:
    // Both are kept by reference and must outlive the printer.
    Printer(const manual::Booklet& booklet, Pictures& pictures) : booklet_(booklet), pictures_(pictures) {}

    // Paints from the back to the front: paper, border, title, foot, then the blocks from top to
    // bottom. Each block says where the next one starts, so whether the page fits is known only
    // after the last; a page that runs over therefore throws when it is already drawn, and the
    // caller must drop it.
    void draw(cairo_t* cr, const manual::Page& page) {
        cr_ = cr;
        PangoContext* context = pango_cairo_create_context(cr);
        // At 72 dots an inch a point is one Cairo unit, which suits the PDF's points and the
        // images' pixels alike.
        pango_cairo_context_set_resolution(context, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        // Without rounding of the letter widths to whole pixels, lines should break alike in the
        // PDF and in the page images.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // Borrowed by layout until the end of this call, where it is released.
        context_ = context;

        set_colour(cr, paper);
        cairo_paint(cr);
        frame();
        // The title band.
        set_colour(cr, ink);
        cairo_rectangle(cr, margin, margin, page_width - 2 * margin, 24);
        cairo_fill(cr);
        set_colour(cr, paper);
        text_at("<b>" + page.title + "</b>", 12.5, margin, margin + 4, page_width - 2 * margin,
                PANGO_ALIGN_CENTER, page.line);
        // The foot: the game's name and the page number.
        set_colour(cr, grey);
        // Only the first character is printed, so page "7xbox" shows the number 7.
        const std::string number = page.number.substr(0, 1);
        text_at(booklet_.footer, 7, margin + 2, page_height - 25, 160, PANGO_ALIGN_LEFT, page.line);
        text_at("- " + number + " -", 8, margin, page_height - 26, page_width - 2 * margin - 2,
                PANGO_ALIGN_RIGHT, page.line);

        double y = body_top;
        for (const manual::Block& block : page.blocks) y = draw_block(block, y);
        // Half a pixel over is forgiven. A body that ends at 352.3 is 2.3 past the limit of 350
        // and is reported as 3 px.
        if (y > body_bottom + 0.5 && !draft)
            throw manual::SourceError(booklet_.file, page.line,
                                      "page " + page.number + " runs over its foot by " +
                                          std::to_string(static_cast<int>(std::ceil(y - body_bottom))) +
                                          " px");
        g_object_unref(context);
    }

  private:
    // Cairo centres a line on its path. The outer line, 2 wide at 6, covers 5 to 7; the inner one,
    // 1 wide at 10.5, covers 10 to 11, so both fill whole pixels in the page images.
    void frame() {
        set_colour(cr_, ink);
        cairo_set_line_width(cr_, 2);
        cairo_rectangle(cr_, 6, 6, page_width - 12, page_height - 12);
        cairo_stroke(cr_);
        set_colour(cr_, red);
        cairo_set_line_width(cr_, 1);
        cairo_rectangle(cr_, 10.5, 10.5, page_width - 21, page_height - 21);
        cairo_stroke(cr_);
    }

    // The caller owns the layout returned and must release it. Sizes and widths come in page units
    // and are multiplied by PANGO_SCALE, which is 1024: a size of 8.5 becomes 8704.
    PangoLayout* layout(const std::string& markup, double size, double width, PangoAlignment align,
                        int line) {
        GError* error = nullptr;
        // The markup is parsed once just for its errors, because setting bad markup on a layout
        // gives only a warning. Here it becomes an error that names the booklet's line.
        if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, &error)) {
            const std::string what = error ? error->message : "bad markup";
            if (error) g_error_free(error);
            throw manual::SourceError(booklet_.file, line, what);
        }
        PangoLayout* l = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_from_string(booklet_.font.c_str());
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(l, font);
        pango_font_description_free(font);
        pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
        // Breaks between words where it can and inside a word that is wider than the line.
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(l, align);
        pango_layout_set_markup(l, markup.c_str(), -1);
        return l;
    }

    // Draws a text and returns its height.
    double text_at(const std::string& markup, double size, double x, double y, double width,
                   PangoAlignment align, int line) {
        PangoLayout* l = layout(markup, size, width, align, line);
        int w = 0, h = 0;
        pango_layout_get_size(l, &w, &h);
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, l);
        g_object_unref(l);
        // Pango measures in its own units, so the height is divided back into page units.
        return static_cast<double>(h) / PANGO_SCALE;
    }

    // Each picture brings a gap of 6 and the last gap is taken off again: two tiles of 16, printed
    // at 32, make 32 + 6 + 32 = 70. draw_pictures steps by the same gap, so the two must change
    // together.
    double pictures_width(const std::vector<manual::Picture>& row, int line) {
        double w = 0;
        for (const manual::Picture& p : row) {
            cairo_surface_t* image = pictures_.frame(p, booklet_.file, line);
            w += cairo_image_surface_get_width(image) * picture_scale(image) + 6;
        }
        return w - 6;
    }

    double pictures_height(const std::vector<manual::Picture>& row, int line) {
        double h = 0;
        for (const manual::Picture& p : row) {
            cairo_surface_t* image = pictures_.frame(p, booklet_.file, line);
            h = std::max<double>(h, cairo_image_surface_get_height(image) * picture_scale(image));
        }
        return h;
    }

    // Draws a row of pictures standing on a common foot; returns its height.
    double draw_pictures(const std::vector<manual::Picture>& row, double x, double y, int line) {
        const double height = pictures_height(row, line);
        for (const manual::Picture& p : row) {
            cairo_surface_t* image = pictures_.frame(p, booklet_.file, line);
            const int scale = picture_scale(image);
            const double w = cairo_image_surface_get_width(image) * scale;
            const double h = cairo_image_surface_get_height(image) * scale;
            cairo_save(cr_);
            // Shorter pictures are moved down by the difference: in a row 32 high, one of 16
            // starts 16 lower. Moving the origin here lets the image be drawn at 0, 0 and scaled
            // from its own corner.
            cairo_translate(cr_, x, y + height - h);
            cairo_scale(cr_, scale, scale);
            cairo_set_source_surface(cr_, image, 0, 0);
            // Keeps the edges of doubled pixels hard instead of blurred. The filter belongs to the
            // current source, so it must be set after the source is.
            cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
            cairo_paint(cr_);
            cairo_restore(cr_);
            x += w + 6;
        }
        return height;
    }

    // Draws one block with its top at y and returns the top of the next, which includes the space
    // after the block. The usable width is 270 - 32 - 4 = 234.
    double draw_block(const manual::Block& block, double y) {
        const double left = margin + 2, width = page_width - 2 * margin - 4;
        switch (block.kind) {
            case manual::Block::Kind::heading:
                set_colour(cr_, red);
                y += 2;
                y += text_at("<b>" + block.text + "</b>", 10, left, y, width, PANGO_ALIGN_LEFT, block.line);
                return y + 1;
            case manual::Block::Kind::text:
                set_colour(cr_, ink);
                return y + text_at(block.text, 8.5, left, y, width, PANGO_ALIGN_LEFT, block.line) + 3;
            case manual::Block::Kind::pictures: {
                const double w = pictures_width(block.pictures, block.line);
                if (w > width && !draft)
                    throw manual::SourceError(booklet_.file, block.line,
                                              "the pictures are " + std::to_string(static_cast<int>(w)) +
                                                  " px wide, the page " +
                                                  std::to_string(static_cast<int>(width)));
                y += 1;
                // The row is centred: one 70 wide starts (234 - 70) / 2 = 82 from the left edge of
                // the text.
                return y + draw_pictures(block.pictures, left + (width - w) / 2, y, block.line) + 5;
            }
            case manual::Block::Kind::item: {
                // The picture column is at least 34 wide, so the texts of items with a single
                // tile, 32 wide, line up beneath each other. Wider pictures push the text to the
                // right.
                const double icons = std::max(34.0, pictures_width(block.pictures, block.line));
                set_colour(cr_, ink);
                // This layout only measures the text, which must be known before anything can be
                // centred. text_at lays it out again below, so size and width must be the same in
                // both places or the text would sit off centre.
                PangoLayout* l = layout(block.text, 8.5, width - icons - 6, PANGO_ALIGN_LEFT, block.line);
                int tw = 0, th = 0;
                pango_layout_get_size(l, &tw, &th);
                g_object_unref(l);
                const double text_height = static_cast<double>(th) / PANGO_SCALE;
                const double picture_height = pictures_height(block.pictures, block.line);
                // The higher of the two sets the height and the other is centred against it: a
                // text of 20 beside a picture of 32 starts 6 lower.
                const double height = std::max(text_height, picture_height);
                draw_pictures(block.pictures, left, y + (height - picture_height) / 2, block.line);
                set_colour(cr_, ink);
                text_at(block.text, 8.5, left + icons + 6, y + (height - text_height) / 2, width - icons - 6,
                        PANGO_ALIGN_LEFT, block.line);
                return y + height + 4;
            }
            case manual::Block::Kind::key: {
                // The label stands in paper colour on a dark box of this width, with 3 free on
                // either side, so its text wraps at 72.
                constexpr double label_width = 78;
                PangoLayout* l =
                    layout(block.text, 8.5, width - label_width - 6, PANGO_ALIGN_LEFT, block.line);
                int tw = 0, th = 0;
                pango_layout_get_size(l, &tw, &th);
                g_object_unref(l);
                const double text_height = static_cast<double>(th) / PANGO_SCALE;
                PangoLayout* k =
                    layout("<b>" + block.label + "</b>", 8, label_width - 6, PANGO_ALIGN_CENTER, block.line);
                int kw = 0, kh = 0;
                pango_layout_get_size(k, &kw, &kh);
                g_object_unref(k);
                // The extra 4 leaves 2 above and 2 below the label inside its box, which is why
                // the label is drawn 2 lower than the box.
                const double label_height = static_cast<double>(kh) / PANGO_SCALE + 4;
                const double height = std::max(text_height, label_height);
                set_colour(cr_, ink);
                cairo_rectangle(cr_, left, y + (height - label_height) / 2, label_width, label_height);
                cairo_fill(cr_);
                set_colour(cr_, paper);
                text_at("<b>" + block.label + "</b>", 8, left + 3, y + (height - label_height) / 2 + 2,
                        label_width - 6, PANGO_ALIGN_CENTER, block.line);
                set_colour(cr_, ink);
                text_at(block.text, 8.5, left + label_width + 6, y + (height - text_height) / 2,
                        width - label_width - 6, PANGO_ALIGN_LEFT, block.line);
                return y + height + 3;
            }
        }
        return y;
    }

    const manual::Booklet& booklet_;
    Pictures& pictures_;
    // Set by draw for the page in hand; the other drawing methods rely on them and work only
    // during that call.
    cairo_t* cr_ = nullptr;
    PangoContext* context_ = nullptr;
};

const manual::Page& page_numbered(const manual::Booklet& booklet, const std::string& number) {
    for (const manual::Page& page : booklet.pages)
        if (page.number == number) return page;
    throw manual::SourceError(booklet.file, 1, "missing page " + number);
}

// Prints pages 1 to 8 in that order, whatever their order in the source. Extra pages such as
// "7xbox" are left out, and a missing page stops the booklet.
void print_pdf(const manual::Booklet& booklet, Pictures& pictures, const fs::path& path) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), page_width, page_height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, booklet.footer.c_str());
    cairo_t* cr = cairo_create(surface);
    Printer printer(booklet, pictures);
    try {
        for (int n = 1; n <= 8; ++n) {
            printer.draw(cr, page_numbered(booklet, std::to_string(n)));
            cairo_show_page(cr);
        }
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        // Destroying the surface may still write to the file, so the unfinished PDF is removed
        // only after that.
        fs::remove(path);
        throw;
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the file, so the status is read after it and before the surface
    // is destroyed; earlier, a failure to write could go unseen.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

// Draws the page once and writes the same image to each path. The format has no alpha, which is
// enough because the paper covers the whole page. If one path fails, the images written before it
// remain.
void print_png(const manual::Booklet& booklet, Pictures& pictures, const manual::Page& page,
               const std::vector<fs::path>& paths) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(page_width),
                                                          static_cast<int>(page_height));
    cairo_t* cr = cairo_create(surface);
    Printer printer(booklet, pictures);
    try {
        printer.draw(cr, page);
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(cr);
    for (const fs::path& path : paths)
        if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            throw std::runtime_error("cannot write " + path.string());
        }
    cairo_surface_destroy(surface);
}

// Hands the palette back through its last argument, since the frames need it later to become
// colours.
std::vector<sprites::Sprite> read_sprites(const fs::path& sources, const fs::path& palette_file,
                                          const fs::path& pictures, sprites::Palette& palette) {
    sprites::Library library = sprites::read_library(palette_file, sources, pictures);
    palette = library.palette();
    return library.resolve();
}

int run(const tool::Options& option) {
    const fs::path sources = option("sources"), game = option("game");
    // Asking for an option that was not given throws, so has must come first. "--draft 0" leaves
    // draft off.
    draft = option.has("draft") && option("draft") == "1";
    sprites::Palette palette;
    std::vector<sprites::Sprite> all =
        read_sprites(option("sprites"), option("palette"), option("pictures"), palette);
    Pictures pictures(std::move(all), palette);

    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(sources))
        if (item.path().extension() == ".txt") files.push_back(item.path());
    // A folder is listed in no particular order; sorting makes each run print the booklets, and
    // meet their errors, in the same order.
    std::sort(files.begin(), files.end());

    const fs::path folder = game / "Manual", built_in = folder / "Built-in";
    fs::create_directories(built_in);
    int viewers = 0;
    for (const fs::path& file : files) {
        const manual::Booklet booklet = manual::parse_booklet(tool::read_file(file), file.string());
        print_pdf(booklet, pictures, folder / ("Manual_2_" + booklet.code + ".PDF"));
        if (!booklet.viewer) continue;
        ++viewers;
        // Here every page of the booklet gets its image, those outside 1 to 8 included: page
        // "7xbox" becomes m7xbox.png.
        for (const manual::Page& page : booklet.pages) {
            const std::string name = "m" + page.number + ".png";
            print_png(booklet, pictures, page, {game / name, built_in / name});
        }
    }
    // Counted only after the printing: with none the page images were not written, and with two
    // the later booklet has already overwritten the earlier one's.
    if (viewers != 1) throw std::runtime_error("exactly one booklet must give the viewer's pages");
    // Written last, so a run that fails does not touch the stamp.
    if (option.has("stamp")) std::ofstream(option("stamp")) << files.size() << " booklets\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<tool::Options> options = tool::Options::read(argc, argv);
    // A command line that cannot be read gives status 2 and a failed run gives 1. A required
    // option that is left out shows up only inside run and so counts as a failed run.
    if (!options) {
        std::cerr << "usage: hk_manual --sources DIR --sprites DIR --palette FILE --pictures DIR --game DIR "
                     "[--stamp FILE] [--draft 1]\n";
        return 2;
    }
    try {
        return run(*options);
    } catch (const manual::SourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const sprites::SourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        // Errors that are not tied to a source line get the tool's name in front, so that they can
        // be told apart in a build's output.
        std::cerr << "manual: " << error.what() << "\n";
        return 1;
    }
}
