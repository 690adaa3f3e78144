/*
 * Queues dialogs and shows them one at a time in the game's window, turning the player's input
 * into replies. A request joins the back of `queue_`; the front one is shown, and `draw()` lays it
 * out and records its button and row rectangles, which `handle()` then tests clicks and touches
 * against. Answering pops the request, stores a reply under its id and readies the next in line;
 * replies wait until the owner takes them. Text is first split by script, so that measuring,
 * wrapping and rendering agree on the font face of every character.
 */
#include "platform/desktop/dialogs.hpp"

#include <SDL_ttf.h>

#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/utf8.hpp"

namespace platform {

namespace {

bool is_devanagari(char32_t c) {
    return c >= 0x900 && c <= 0x97F;
}

/// A piece of a line in one face: Hindi in Lohit, everything else in Zen Hei.
struct Piece {
    // Index handed to `fonts_.face()`: 1 for Devanagari, 0 for the rest.
    int file;
    std::string text;
};

// Cuts the line wherever the face changes; the pieces joined in order give the line back byte for
// byte. "नमस्ते OK" becomes "नमस्ते " in face 1, its space included, and "OK" in face 0. A space
// at the very start has no piece to join and takes face 0.
std::vector<Piece> pieces(std::string_view line) {
    std::vector<Piece> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t start = pos;
        char32_t c = rt::utf8_next(line, pos);
        // Spaces and marks go with the piece they are in.
        int file = is_devanagari(c) ? 1 : (c == U' ' && !out.empty() ? out.back().file : 0);
        if (out.empty() || out.back().file != file) out.push_back({file, {}});
        out.back().text.append(line.substr(start, pos - start));
    }
    return out;
}

}  // namespace

// Width in pixels, summed over the pieces. A piece without a face, or one that fails to measure,
// adds nothing, just as `render_line()` leaves out a piece it cannot render.
int WindowDialogs::line_width(std::string_view line, int size) const {
    int total = 0;
    for (const Piece& p : pieces(line)) {
        int w = 0, h = 0;
        if (TTF_Font* f = fonts_.face(p.file, size); f && TTF_SizeUTF8(f, p.text.c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

// Breaks text into lines of at most `width` pixels, filling each greedily one character at a time.
// Every '\n' ends a line, so blank lines survive, a trailing '\n' adds an empty last line, and
// empty text still gives one empty line.
std::vector<std::string> WindowDialogs::wrap(std::string_view text, int width, int size) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        // A byte offset into `line`, just past the latest space or character that allows a break;
        // npos while the line has none.
        std::size_t last_break = std::string::npos;  // where `line` may be cut
        std::size_t pos = 0;
        while (pos < paragraph.size()) {
            std::size_t at = pos;
            char32_t c = rt::utf8_next(paragraph, pos);
            std::string tried = line + std::string(paragraph.substr(at, pos - at));
            // A line takes its first character however wide it is, or a very narrow width would
            // never let the loop advance. A space may hang over the edge, since it is trimmed if
            // the line is broken after it.
            if (!line.empty() && c != U' ' && line_width(tried, size) > width) {
                std::string rest;
                // With room for five equal letters, "aaa bbb" overflows at the second b:
                // `last_break` is 4, so "aaa" is stored and "b" moves down to start the next line
                // with the new b. Without a break the word itself is cut before `c`.
                if (last_break != std::string::npos) {
                    rest = line.substr(last_break);
                    line.erase(last_break);
                }
                while (!line.empty() && line.back() == ' ') line.pop_back();
                while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
                lines.push_back(line);
                line = rest + std::string(paragraph.substr(at, pos - at));
                // The part carried over lies after the latest break, so it holds none itself; only
                // `c` can supply one for the new line.
                last_break = rt::breaks_anywhere(c) ? line.size() : std::string::npos;
                continue;
            }
            line = std::move(tried);
            if (c == U' ' || rt::breaks_anywhere(c)) last_break = line.size();
        }
        lines.push_back(line);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

// Renders the pieces separately, then copies them side by side onto one transparent surface with
// their baselines level. The caller frees the result, which is null when nothing could be
// rendered.
SDL_Surface* WindowDialogs::render_line(std::string_view line, int size, SDL_Color colour) const {
    std::vector<std::pair<SDL_Surface*, int>> parts;  // with the face's ascent
    int width = 0, ascent = 0, descent = 0;
    for (const Piece& p : pieces(line)) {
        TTF_Font* f = fonts_.face(p.file, size);
        if (!f) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), colour);
        if (!s) continue;
        parts.emplace_back(s, TTF_FontAscent(f));
        width += s->w;
        ascent = std::max(ascent, TTF_FontAscent(f));
        // Ascent and descent are maximised separately, because the tallest piece need not reach
        // lowest. Ascents 20 and 16 with heights 26 and 24 give 20 + 8 = 28 rows, and the second
        // piece starts at row 4.
        descent = std::max(descent, s->h - TTF_FontAscent(f));
    }
    SDL_Surface* out =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    int x = 0;
    for (auto [s, a] : parts) {
        if (out) {
            // Copies colour and alpha as they are. Blending onto the transparent surface would
            // already darken the soft glyph edges, and drawing the result would apply their alpha
            // a second time.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - a, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &at);
        }
        x += s->w;
        // Freed even when `out` could not be made, as the pieces belong to this function.
        SDL_FreeSurface(s);
    }
    return out;
}

namespace {

// Removes one whole code point by stepping back over UTF-8 continuation bytes (10xxxxxx) to the
// lead byte. For "é", bytes C3 A9, it goes back from A9 to C3 and erases both, so `typed` never
// ends in half a character.
void pop_last_character(std::string& s) {
    if (s.empty()) return;
    std::size_t n = s.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.erase(n);
}

// The right and bottom edges are outside, so an empty rectangle contains no point; `draw()` relies
// on that for rows scrolled out of view.
bool inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

/// The suffixes a picker pattern allows: "Saves|*.sav;*.txt" gives ".sav" and ".txt".
std::vector<std::string> suffixes(std::string_view pattern) {
    std::string_view kinds =
        pattern.substr(pattern.find('|') == std::string_view::npos ? 0 : pattern.rfind('|') + 1);
    std::vector<std::string> out;
    while (!kinds.empty()) {
        std::size_t end = std::min(kinds.find(';'), kinds.size());
        std::string_view one = kinds.substr(0, end);
        // Only what follows the last star counts; an entry without a star is kept whole as the
        // suffix.
        if (auto star = one.rfind('*'); star != std::string_view::npos) one = one.substr(star + 1);
        out.emplace_back(one);
        // Capped at the size, because `substr()` throws when it starts beyond the end, as it would
        // after the last entry.
        kinds = kinds.substr(std::min(end + 1, kinds.size()));
    }
    // An empty pattern still yields one empty suffix, so that `open_file()` asks for a listing
    // once.
    if (out.empty()) out.emplace_back();
    return out;
}
}  // namespace

// Appends a request and returns the id its reply will carry. Ids count up from 1.
int WindowDialogs::add(Kind kind, std::string_view text, std::string initial) {
    queue_.push_back({next_id_++, kind, std::string(text), std::move(initial)});
    // A queue of one means this dialog is shown at once, so its button selection and keyboard
    // state are set here; for a dialog that has to wait, `answer()` does the same when its turn
    // comes.
    if (queue_.size() == 1) {
        selected_ = 0;
        text_input(kind == Kind::text || kind == Kind::number);
    }
    return queue_.back().id;
}

int WindowDialogs::message(std::string_view text) {
    return add(Kind::message, text);
}
int WindowDialogs::modal_message(std::string_view text) {
    int id = add(Kind::message, text);
    // `add()` has just put the request at the back, so this marks the right one even while others
    // are waiting.
    queue_.back().modal = true;
    return id;
}
// True for a modal request anywhere in the queue, including one still waiting behind ordinary
// dialogs.
bool WindowDialogs::holding() const {
    return std::any_of(queue_.begin(), queue_.end(), [](const Request& r) { return r.modal; });
}
int WindowDialogs::question(std::string_view text) {
    return add(Kind::question, text);
}
int WindowDialogs::prompt_text(std::string_view caption, std::string_view initial) {
    return add(Kind::text, caption, std::string(initial));
}
// The number becomes editable text, the shortest that reads back as the same value; `answer()`
// parses it again.
int WindowDialogs::prompt_number(std::string_view caption, double initial) {
    return add(Kind::number, caption, fmt::format("{}", initial));
}
// The listing is made now, not when the picker comes up, so files created while it waits in the
// queue are not offered. Choices follow the order of the suffixes in the pattern.
int WindowDialogs::open_file(std::string_view pattern) {
    int id = add(Kind::file, "");
    Request& r = queue_.back();
    for (const std::string& suffix : suffixes(pattern))
        for (std::string& name : files_.list("", suffix)) r.choices.push_back(std::move(name));
    return id;
}

// Calls SDL only on a change. `typing_` has to match SDL's own state, which is why the window
// stops text input once at start-up while this is still false.
void WindowDialogs::text_input(bool on) {
    if (on == typing_) return;
    typing_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Index 0 accepts and the last index refuses; `answer()` and the cancel keys depend on this order.
// A message has one button, which is both. The queue must not be empty.
std::vector<std::string> WindowDialogs::buttons() const {
    switch (queue_.front().kind) {
        case Kind::message:
            return {"OK"};
        case Kind::question:
            return {"Yes", "No"};
        default:
            return {"OK", "Cancel"};
    }
}

// Turns the front request into a reply and brings up the next one. References to the front
// request, such as `r` in `handle()`, are dead once this has run.
void WindowDialogs::answer(int button) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    rt::Reply reply{rt::ReplyType::dialog, r.id};
    bool accepted = button == 0;
    // Escape on a message lands on its only button, index 0, so it too reports 1.
    reply.status = accepted ? 1 : 0;
    if (r.kind == Kind::text && accepted) reply.text = r.typed;
    // Text with no number at its start, such as "" or "-", is read as 0 and still counts as
    // accepted.
    if (r.kind == Kind::number && accepted) reply.value = std::strtod(r.typed.c_str(), nullptr);
    // Accepting an empty picker is reported as a refusal, since there is no file to name.
    if (r.kind == Kind::file) {
        if (accepted && !r.choices.empty())
            reply.text = files_.working_directory() + r.choices[static_cast<std::size_t>(r.chosen)];
        else
            reply.status = 0;
    }
    replies_.push_back(std::move(reply));
    selected_ = 0;
    text_input(!queue_.empty() && (queue_.front().kind == Kind::text || queue_.front().kind == Kind::number));
}

// Acts on the front dialog and returns true for player input, even when it changes nothing, so
// that it never reaches the game. Takes output pixels as the common measure, as `draw()` does.
bool WindowDialogs::handle(const SDL_Event& e, const FramePlacement& placement) {
    if (!open()) return false;
    Request& r = queue_.front();
    int count = static_cast<int>(buttons().size());
    auto cancel = [&] { answer(count - 1); };
    // Tests a point against the rectangles of the last `draw()`. A button hit returns straight
    // after `answer()`, because `r` no longer exists by then; a row hit only moves the choice,
    // which still has to be confirmed.
    auto press_at = [&](double px, double py) {
        int x = static_cast<int>(px), y = static_cast<int>(py);
        for (std::size_t n = 0; n < button_rects_.size(); ++n)
            if (inside(button_rects_[n], x, y)) return answer(static_cast<int>(n));
        for (std::size_t n = 0; n < choice_rects_.size(); ++n)
            if (inside(choice_rects_[n], x, y)) r.chosen = static_cast<int>(n);
    };
    switch (e.type) {
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    answer(selected_);
                    break;
                case SDLK_ESCAPE:
                    cancel();
                    break;
                case SDLK_LEFT:
                    selected_ = std::max(0, selected_ - 1);
                    break;
                case SDLK_RIGHT:
                case SDLK_TAB:
                    selected_ = std::min(count - 1, selected_ + 1);
                    break;
                case SDLK_UP:
                    r.chosen = std::max(0, r.chosen - 1);
                    break;
                case SDLK_DOWN:
                    // With no choices this yields -1; `answer()` checks for an empty list before
                    // using it as an index.
                    r.chosen = std::min(static_cast<int>(r.choices.size()) - 1, r.chosen + 1);
                    break;
                case SDLK_BACKSPACE:
                    pop_last_character(r.typed);
                    break;
                default:
                    break;
            }
            return true;
        case SDL_TEXTINPUT:
            if (r.kind == Kind::text) r.typed += e.text.text;
            // Anything but digits, '-' and '.' is dropped character by character; whether the rest
            // forms a number is left to `answer()`.
            if (r.kind == Kind::number)
                for (const char* c = e.text.text; *c; ++c)
                    if ((*c >= '0' && *c <= '9') || *c == '-' || *c == '.') r.typed += *c;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            // Prompts need the keyboard; a pad can still refuse them.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A && r.kind != Kind::text && r.kind != Kind::number)
                answer(selected_);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                cancel();
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                selected_ = std::max(0, selected_ - 1);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
                selected_ = std::min(count - 1, selected_ + 1);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP)
                r.chosen = std::max(0, r.chosen - 1);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN)
                r.chosen = std::min(static_cast<int>(r.choices.size()) - 1, r.chosen + 1);
            return true;
        case SDL_MOUSEBUTTONUP:
            // SDL also turns a touch into mouse events. Taking both would press twice for one tap,
            // and the second press could answer the dialog behind. Mouse positions are in points,
            // so at 2 pixels per point (300, 200) becomes (600, 400).
            if (e.button.which != SDL_TOUCH_MOUSEID)
                press_at(e.button.x * placement.pixels_per_point, e.button.y * placement.pixels_per_point);
            return true;
        // Finger positions run from 0 to 1 across the window, so they are scaled to points first
        // and then to pixels: 0.5 of a window 960 points wide at 2 pixels per point is 960.
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID))
                SDL_GetWindowSize(window, &w, &h);
            press_at(e.tfinger.x * w * placement.pixels_per_point,
                     e.tfinger.y * h * placement.pixels_per_point);
            return true;
        }
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_TEXTEDITING:
            return true;
        default:
            // The caller passes these on to the game's input handling, for instance gamepads being
            // plugged in.
            return false;
    }
}

// Rebuilds the hit rectangles as it draws. They are cleared before either early return, so a
// dialog that was not drawn cannot be clicked.
void WindowDialogs::draw(SDL_Renderer* renderer, const FramePlacement& placement) {
    button_rects_.clear();
    choice_rects_.clear();
    if (!open()) return;
    const Request& r = queue_.front();
    const SDL_Rect& frame = placement.frame;
    // Sizes are given for a frame 540 high and scale with it: at 1080 `ui` is 2, making the box
    // 1200 wide and the text 40.
    double ui = frame.h / 540.0;
    int size = std::max(10, static_cast<int>(20 * ui));
    TTF_Font* plain = fonts_.face(0, size);
    if (!plain) return;
    int pad = static_cast<int>(16 * ui), line = TTF_FontLineSkip(plain);
    int box_w = static_cast<int>(600 * ui), text_w = box_w - 2 * pad;

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
    SDL_RenderFillRect(renderer, &frame);

    // Draws one line with its left edge at x (or centred in `centre_in`), cut to `max_w`
    // (keeping its end when `keep_end`); returns its width.
    auto put = [&](std::string_view text, int x, int y, SDL_Color colour, int max_w, bool keep_end = false) {
        SDL_Surface* s = render_line(text, size, colour);
        if (!s) return 0;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        // When `keep_end` is set the cut falls at the left: 700 pixels of text in a 568 wide field
        // skips the first 132.
        int shown = std::min(s->w, max_w), skip = keep_end ? s->w - shown : 0;
        SDL_Rect src{skip, 0, shown, s->h}, at{x, y + (line - s->h) / 2, shown, s->h};
        if (t) SDL_RenderCopy(renderer, t, &src, &at);
        if (t) SDL_DestroyTexture(t);
        int w = s->w;
        SDL_FreeSurface(s);
        return w;
    };

    // `wrap()` would give one empty line for empty text, which would leave a gap above the file
    // list.
    std::vector<std::string> message =
        r.text.empty() ? std::vector<std::string>{} : wrap(r.text, text_w, size);
    if (message.size() > 12) message.resize(12);
    bool typing = r.kind == Kind::text || r.kind == Kind::number;
    int visible_choices = std::min<int>(8, static_cast<int>(r.choices.size()));
    // Must add up the same heights by which `y` advances below, or the body and the buttons would
    // overlap or drift apart. Each section brings its own `pad` beneath it.
    int body_h = static_cast<int>(message.size()) * line + (message.empty() ? 0 : pad) +
                 (typing ? line + pad : 0) +
                 (r.kind == Kind::file ? std::max(1, visible_choices) * line + pad : 0);
    int box_h = body_h + line + 3 * pad;
    SDL_Rect box{frame.x + (frame.w - box_w) / 2, frame.y + (frame.h - box_h) / 2, box_w, box_h};
    SDL_SetRenderDrawColor(renderer, 24, 20, 40, 240);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 200, 190, 150, 255);
    SDL_RenderDrawRect(renderer, &box);
    int y = box.y + pad;
    for (const std::string& l : message) {
        put(l, box.x + pad, y, SDL_Color{255, 255, 255, 255}, text_w);
        y += line;
    }
    if (!message.empty()) y += pad;
    if (typing) {
        SDL_Rect field{box.x + pad, y, text_w, line};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &field);
        bool caret_on = (SDL_GetTicks() / 500) % 2 == 0;
        // Long entries show their end, where the caret is.
        put(r.typed + (caret_on ? "|" : " "), field.x, field.y, SDL_Color{255, 255, 200, 255}, field.w, true);
        y += line + pad;
    }
    if (r.kind == Kind::file) {
        int count = static_cast<int>(r.choices.size());
        // Scrolls just far enough to keep the chosen row last in view: with 20 files and 8 rows,
        // choosing 10 starts at row 3, while choosing 5 gives -2 and is held at 0.
        int first = std::clamp(r.chosen - visible_choices + 1, 0, std::max(0, count - visible_choices));
        if (count == 0) put("—", box.x + pad, y, SDL_Color{160, 160, 160, 255}, text_w);
        // Hidden rows get an empty rectangle instead of none, so that an index into
        // `choice_rects_` is also an index into `choices`.
        for (int n = 0; n < count; ++n) {
            bool shown = n >= first && n < first + visible_choices;
            SDL_Rect row =
                shown ? SDL_Rect{box.x + pad, y + (n - first) * line, text_w, line} : SDL_Rect{0, 0, 0, 0};
            choice_rects_.push_back(row);
            if (!shown) continue;
            if (n == r.chosen) {
                SDL_SetRenderDrawColor(renderer, 70, 60, 110, 255);
                SDL_RenderFillRect(renderer, &row);
            }
            put(r.choices[static_cast<std::size_t>(n)], row.x + pad / 2, row.y, SDL_Color{255, 255, 255, 255},
                row.w - pad);
        }
        y += std::max(1, visible_choices) * line + pad;
    }
    std::vector<std::string> labels = buttons();
    int button_w = static_cast<int>(120 * ui), gap = pad;
    // Two buttons at scale 1 take 2 × 120 + 16 = 256, so they start 172 in from the left of the
    // 600 wide box.
    int total = static_cast<int>(labels.size()) * button_w + (static_cast<int>(labels.size()) - 1) * gap;
    int x = box.x + (box_w - total) / 2;
    for (std::size_t n = 0; n < labels.size(); ++n) {
        SDL_Rect b{x, box.y + box_h - pad - line - pad / 4, button_w, line + pad / 2};
        // Stored in label order, because `handle()` passes the position straight to `answer()`.
        button_rects_.push_back(b);
        bool chosen = static_cast<int>(n) == selected_;
        SDL_SetRenderDrawColor(renderer, chosen ? 200 : 60, chosen ? 170 : 55, chosen ? 90 : 80, 255);
        SDL_RenderFillRect(renderer, &b);
        SDL_Color colour = chosen ? SDL_Color{20, 10, 0, 255} : SDL_Color{255, 255, 255, 255};
        int w = line_width(labels[n], size);
        put(labels[n], b.x + (b.w - w) / 2, b.y + pad / 4, colour, b.w);
        x += button_w + gap;
    }
}

}  // namespace platform
