#pragma once
// Message boxes, the yes/no question, text and number prompts and the file picker, drawn in the
// window over the frame. They take any UTF-8 text and are answered with the keyboard, a gamepad,
// the mouse or a finger (prompts need the keyboard).

#include <SDL.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/fonts.hpp"
#include "platform/input.hpp"
#include "runtime/devices.hpp"

namespace platform {

class WindowDialogs final : public rt::Dialogs {
  public:
    WindowDialogs(const FontFiles& fonts, const DiskFiles& files) : fonts_(fonts), files_(files) {}

    int message(std::string_view text) override;
    int modal_message(std::string_view text) override;
    int question(std::string_view text) override;
    int prompt_text(std::string_view caption, std::string_view initial) override;
    int prompt_number(std::string_view caption, double initial) override;
    int open_file(std::string_view pattern) override;
    bool open() const override { return !queue_.empty(); }
    bool holding() const override;

    /// Offers an event to the dialog being shown; true when it was the dialog's.
    bool handle(const SDL_Event& event, const FramePlacement& placement);
    /// Draws the dialog being shown over the whole output.
    void draw(SDL_Renderer* renderer, const FramePlacement& placement);
    std::vector<rt::Reply> take_replies() { return std::exchange(replies_, {}); }

  private:
    enum class Kind { message, question, text, number, file };
    struct Request {
        int id;
        Kind kind;
        std::string text;
        std::string typed;
        std::vector<std::string> choices;  // the file picker's files
        int chosen = 0;
        bool modal = false;
    };
    int add(Kind kind, std::string_view text, std::string initial = {});
    std::vector<std::string> buttons() const;
    void answer(int button);  // index into buttons()
    void text_input(bool on);
    // Text in the dialogs mixes faces: Hindi in Lohit, the rest in Zen Hei.
    int line_width(std::string_view line, int size) const;
    std::vector<std::string> wrap(std::string_view text, int width, int size) const;
    SDL_Surface* render_line(std::string_view line, int size, SDL_Color colour) const;

    const FontFiles& fonts_;
    const DiskFiles& files_;
    std::deque<Request> queue_;
    std::vector<rt::Reply> replies_;
    std::vector<SDL_Rect> button_rects_;
    std::vector<SDL_Rect> choice_rects_;
    int selected_ = 0;
    int next_id_ = 1;
    bool typing_ = false;
};

}  // namespace platform
