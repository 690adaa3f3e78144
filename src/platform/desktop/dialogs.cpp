#include "platform/desktop/dialogs.hpp"

#include <SDL_ttf.h>

#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/utf8.hpp"

namespace platform {

namespace {
bool has_devanagari(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = rt::utf8_next(text, pos);
        if (c >= 0x900 && c <= 0x97F) return true;
    }
    return false;
}

void pop_last_character(std::string& s) {
    if (s.empty()) return;
    std::size_t n = s.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.erase(n);
}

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
        if (auto star = one.rfind('*'); star != std::string_view::npos) one = one.substr(star + 1);
        out.emplace_back(one);
        kinds = kinds.substr(std::min(end + 1, kinds.size()));
    }
    if (out.empty()) out.emplace_back();
    return out;
}
}  // namespace

int WindowDialogs::add(Kind kind, std::string_view text, std::string initial) {
    queue_.push_back({next_id_++, kind, std::string(text), std::move(initial)});
    if (queue_.size() == 1) {
        selected_ = 0;
        text_input(kind == Kind::text || kind == Kind::number);
    }
    return queue_.back().id;
}

int WindowDialogs::message(std::string_view text) {
    return add(Kind::message, text);
}
int WindowDialogs::question(std::string_view text) {
    return add(Kind::question, text);
}
int WindowDialogs::prompt_text(std::string_view caption, std::string_view initial) {
    return add(Kind::text, caption, std::string(initial));
}
int WindowDialogs::prompt_number(std::string_view caption, double initial) {
    return add(Kind::number, caption, fmt::format("{}", initial));
}
int WindowDialogs::open_file(std::string_view pattern) {
    int id = add(Kind::file, "");
    Request& r = queue_.back();
    for (const std::string& suffix : suffixes(pattern))
        for (std::string& name : files_.list("", suffix)) r.choices.push_back(std::move(name));
    return id;
}

void WindowDialogs::text_input(bool on) {
    if (on == typing_) return;
    typing_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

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

void WindowDialogs::answer(int button) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    rt::Reply reply{rt::ReplyType::dialog, r.id};
    bool accepted = button == 0;
    reply.status = accepted ? 1 : 0;
    if (r.kind == Kind::text && accepted) reply.text = r.typed;
    if (r.kind == Kind::number && accepted) reply.value = std::strtod(r.typed.c_str(), nullptr);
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

bool WindowDialogs::handle(const SDL_Event& e, const FramePlacement& placement) {
    if (!open()) return false;
    Request& r = queue_.front();
    int count = static_cast<int>(buttons().size());
    auto cancel = [&] { answer(count - 1); };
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
            if (e.button.which != SDL_TOUCH_MOUSEID)
                press_at(e.button.x * placement.pixels_per_point, e.button.y * placement.pixels_per_point);
            return true;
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
            return false;
    }
}

void WindowDialogs::draw(SDL_Renderer* renderer, const FramePlacement& placement) {
    button_rects_.clear();
    choice_rects_.clear();
    if (!open()) return;
    const Request& r = queue_.front();
    const SDL_Rect& frame = placement.frame;
    double ui = frame.h / 540.0;
    int size = std::max(10, static_cast<int>(18 * ui));
    TTF_Font* face = fonts_.face(has_devanagari(r.text) ? 1 : 0, size);
    TTF_Font* plain = fonts_.face(0, size);
    if (!face || !plain) return;
    int pad = static_cast<int>(16 * ui), line = TTF_FontLineSkip(plain);
    int box_w = static_cast<int>(600 * ui);

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
    SDL_RenderFillRect(renderer, &frame);

    auto render_text = [&](TTF_Font* font, const std::string& text, int wrap, SDL_Color colour) {
        SDL_Surface* s =
            wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, static_cast<Uint32>(wrap))
                     : TTF_RenderUTF8_Blended(font, text.c_str(), colour);
        std::pair<SDL_Texture*, SDL_Rect> out{nullptr, {0, 0, 0, 0}};
        if (!s) return out;
        out = {SDL_CreateTextureFromSurface(renderer, s), {0, 0, s->w, s->h}};
        SDL_FreeSurface(s);
        return out;
    };
    auto [message, message_size] =
        r.text.empty() ? std::pair<SDL_Texture*, SDL_Rect>{nullptr, {0, 0, 0, 0}}
                       : render_text(face, r.text, box_w - 2 * pad, SDL_Color{255, 255, 255, 255});
    bool typing = r.kind == Kind::text || r.kind == Kind::number;
    int visible_choices = std::min<int>(8, static_cast<int>(r.choices.size()));
    int body_h = message_size.h + (typing ? line + pad : 0) +
                 (r.kind == Kind::file ? std::max(1, visible_choices) * line + pad : 0);
    int box_h = body_h + line + 4 * pad;
    SDL_Rect box{frame.x + (frame.w - box_w) / 2, frame.y + (frame.h - box_h) / 2, box_w, box_h};
    SDL_SetRenderDrawColor(renderer, 24, 20, 40, 240);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 200, 190, 150, 255);
    SDL_RenderDrawRect(renderer, &box);
    int y = box.y + pad;
    if (message) {
        SDL_Rect at{box.x + pad, y, message_size.w, message_size.h};
        SDL_RenderCopy(renderer, message, nullptr, &at);
        SDL_DestroyTexture(message);
        y += message_size.h + pad;
    }
    if (typing) {
        SDL_Rect field{box.x + pad, y, box_w - 2 * pad, line};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &field);
        bool caret_on = (SDL_GetTicks() / 500) % 2 == 0;
        std::string shown = r.typed + (caret_on ? "|" : " ");
        TTF_Font* typed_face = has_devanagari(r.typed) ? fonts_.face(1, size) : plain;
        auto [t, t_size] =
            render_text(typed_face ? typed_face : plain, shown, 0, SDL_Color{255, 255, 200, 255});
        if (t) {
            // Long entries show their end, where the caret is.
            int shift = std::max(0, t_size.w - field.w);
            SDL_Rect src{shift, 0, t_size.w - shift, t_size.h};
            SDL_Rect at{field.x, field.y, src.w, src.h};
            SDL_RenderCopy(renderer, t, &src, &at);
            SDL_DestroyTexture(t);
        }
        y += line + pad;
    }
    if (r.kind == Kind::file) {
        int first = std::clamp(r.chosen - visible_choices + 1, 0,
                               std::max(0, static_cast<int>(r.choices.size()) - visible_choices));
        for (int n = 0; n < static_cast<int>(r.choices.size()); ++n) {
            SDL_Rect row{box.x + pad, y + (n - first) * line, box_w - 2 * pad, line};
            if (n < first || n >= first + visible_choices) row = {0, 0, 0, 0};
            choice_rects_.push_back(row);
            if (row.w == 0) continue;
            if (n == r.chosen) {
                SDL_SetRenderDrawColor(renderer, 70, 60, 110, 255);
                SDL_RenderFillRect(renderer, &row);
            }
            auto [t, t_size] =
                render_text(plain, r.choices[static_cast<std::size_t>(n)], 0, SDL_Color{255, 255, 255, 255});
            if (t) {
                SDL_Rect at{row.x + pad / 2, row.y, std::min(t_size.w, row.w), t_size.h};
                SDL_Rect src{0, 0, at.w, t_size.h};
                SDL_RenderCopy(renderer, t, &src, &at);
                SDL_DestroyTexture(t);
            }
        }
        y += std::max(1, visible_choices) * line + pad;
    }
    std::vector<std::string> labels = buttons();
    int button_w = static_cast<int>(120 * ui), gap = pad;
    int total = static_cast<int>(labels.size()) * button_w + (static_cast<int>(labels.size()) - 1) * gap;
    int x = box.x + (box_w - total) / 2;
    for (std::size_t n = 0; n < labels.size(); ++n) {
        SDL_Rect b{x, box.y + box_h - pad - line - pad / 2, button_w, line + pad / 2};
        button_rects_.push_back(b);
        bool chosen = static_cast<int>(n) == selected_;
        SDL_SetRenderDrawColor(renderer, chosen ? 200 : 60, chosen ? 170 : 55, chosen ? 90 : 80, 255);
        SDL_RenderFillRect(renderer, &b);
        auto [t, t_size] = render_text(plain, labels[n], 0,
                                       chosen ? SDL_Color{20, 10, 0, 255} : SDL_Color{255, 255, 255, 255});
        if (t) {
            SDL_Rect at{b.x + (b.w - t_size.w) / 2, b.y + (b.h - t_size.h) / 2, t_size.w, t_size.h};
            SDL_RenderCopy(renderer, t, nullptr, &at);
            SDL_DestroyTexture(t);
        }
        x += button_w + gap;
    }
}

}  // namespace platform
