#pragma once
// The game without a window or a sound card, for tests and the driver: the same renderer on SDL's
// software renderer, silent sound that still keeps time, save groups whose answers come after a
// fixed number of frames, and dialogs answered at once.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/files.hpp"
#include "platform/fonts.hpp"
#include "platform/machine.hpp"
#include "platform/pacing.hpp"
#include "platform/save_groups.hpp"
#include "platform/setup.hpp"
#include "runtime/world.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class Renderer;

/// A picture's pixels as 0xAARRGGBB, row by row (to check screenshots).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
std::optional<Picture> read_picture(const std::filesystem::path& file);

/// Answers every dialog as soon as it is asked, and notes what each showed; but a modal message
/// box stands, holding the game, until an answer comes for it.
class ScriptedDialogs final : public rt::Dialogs {
  public:
    /// The answer to the next modal message box, question or prompt, in the order they come:
    /// "yes", "no" (refuse), or the text to type. A modal box that stands takes it at once.
    void set_next_answer(std::string answer);

    int message(std::string_view text) override;
    int modal_message(std::string_view text) override;
    int question(std::string_view text) override;
    int prompt_text(std::string_view caption, std::string_view initial) override;
    int prompt_number(std::string_view caption, double initial) override;
    int open_file(std::string_view pattern) override;
    bool open() const override { return holding(); }
    bool holding() const override { return !standing_.empty(); }

    std::vector<rt::Reply> take_replies() { return std::exchange(replies_, {}); }
    std::vector<std::string> take_shown() { return std::exchange(shown_, {}); }

  private:
    std::optional<std::string> next_answer();
    int next_id_ = 1;
    std::deque<int> standing_;  // the ids of the modal boxes that wait for their answers
    std::deque<std::string> answers_;
    std::vector<rt::Reply> replies_;
    std::vector<std::string> shown_;
};

class HeadlessPlatform {
  public:
    /// Answers from the save groups come this many frames after their request.
    static constexpr int save_delay = 2;

    HeadlessPlatform(const rt::SpriteTable& sprites, const Setup& setup);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    rt::Devices devices();
    /// Before each frame: the answers that are due go to the world.
    void before_frame(rt::World& world);
    /// After each frame: keeps off-screen surfaces up to date once the game uses them.
    void after_frame(rt::World& world);
    /// A whole frame: the answers due, the frame on this input, the surfaces, then the input moves
    /// on to the next frame.
    /// While a modal message box stands, no frame runs and the input goes by unseen.
    void run_frame(rt::World& world, rt::InputSnapshot& input) {
        if (dialogs_.holding()) {
            input.next_frame();
            return;
        }
        // As fast as it goes: the rate it shows is the driver's own speed.
        meter_.frame_shown(RateMeter::clock::now());
        world.measured_rate = meter_.rate();
        before_frame(world);
        world.run_frame(input);
        after_frame(world);
        input.next_frame();
    }
    /// Draws the last frame and writes it as a 960×540 PNG.
    bool shot(rt::World& world, const std::filesystem::path& file);

    DiskFiles& files() { return files_; }
    ThreadedSaveGroups& save_groups() { return save_groups_; }
    ScriptedDialogs& dialogs() { return dialogs_; }
    RecordingAudio& audio() { return audio_; }
    SystemMachine& machine() { return machine_; }

  private:
    void draw(rt::World& world);

    DiskFiles files_;
    ThreadedSaveGroups save_groups_;
    RecordingAudio audio_;
    ScriptedDialogs dialogs_;
    SystemMachine machine_;
    FontFiles fonts_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool drawing_every_frame_ = false;
    bool drawn_ = false;
    bool surfaces_drawn_ = false;
    RateMeter meter_;
};

}  // namespace platform
