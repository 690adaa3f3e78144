/*
 * Runs the game off screen, with frames rendered into a plain SDL surface and dialogs answered
 * from a queue of scripted answers. A dialog's reply is queued under a fresh id, for a modal box
 * once its answer is there, and before_frame hands the replies to the world ahead of the save
 * groups' answers. after_frame then draws into the off-screen surfaces where needed, and shot
 * draws the frame itself on demand and saves it. The drawing flags keep one frame's surfaces and
 * screen from being drawn twice.
 */
#include "platform/headless/headless.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/renderer.hpp"

namespace platform {

// ---- Dialogs ---------------------------------------------------------------------------------

std::optional<std::string> ScriptedDialogs::next_answer() {
    if (answers_.empty()) return std::nullopt;
    std::string a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

// A standing modal box takes the answer whatever its text, even "no", and the oldest box goes
// first. While a box stands answers_ is empty, since a box only begins to stand when no answer was
// waiting.
void ScriptedDialogs::set_next_answer(std::string answer) {
    if (standing_.empty()) {
        answers_.push_back(std::move(answer));
        return;
    }
    replies_.push_back({rt::ReplyType::dialog, standing_.front(), 1});
    standing_.pop_front();
}

int ScriptedDialogs::message(std::string_view text) {
    shown_.emplace_back(text);
    replies_.push_back({rt::ReplyType::dialog, next_id_, 1});
    return next_id_++;
}

int ScriptedDialogs::modal_message(std::string_view text) {
    shown_.emplace_back(text);
    if (standing_.empty() && next_answer())
        replies_.push_back({rt::ReplyType::dialog, next_id_, 1});
    else
        standing_.push_back(next_id_);
    return next_id_++;
}

int ScriptedDialogs::question(std::string_view text) {
    shown_.emplace_back(text);
    // Only the exact text "no" refuses; with no answer waiting the reply is yes.
    auto a = next_answer();
    replies_.push_back({rt::ReplyType::dialog, next_id_, a && *a == "no" ? 0 : 1});
    return next_id_++;
}

int ScriptedDialogs::prompt_text(std::string_view caption, std::string_view initial) {
    shown_.emplace_back(caption);
    auto a = next_answer();
    rt::Reply r{rt::ReplyType::dialog, next_id_, a && *a == "no" ? 0 : 1};
    // Without a scripted answer the reply accepts the initial text, as if the player had just
    // confirmed it.
    if (r.status) r.text = a ? *a : std::string(initial);
    replies_.push_back(std::move(r));
    return next_id_++;
}

int ScriptedDialogs::prompt_number(std::string_view caption, double initial) {
    shown_.emplace_back(caption);
    auto a = next_answer();
    rt::Reply r{rt::ReplyType::dialog, next_id_, a && *a == "no" ? 0 : 1};
    // strtod gives 0 for text that does not start with a number, so "yes" is taken as 0 and "12.5"
    // as 12.5.
    if (r.status) r.value = a ? std::strtod(a->c_str(), nullptr) : initial;
    replies_.push_back(std::move(r));
    return next_id_++;
}

int ScriptedDialogs::open_file(std::string_view) {
    // Without a chosen file the picker is refused.
    auto a = next_answer();
    rt::Reply r{rt::ReplyType::dialog, next_id_, a && *a != "no" ? 1 : 0};
    if (r.status) r.text = *a;
    replies_.push_back(std::move(r));
    return next_id_++;
}

std::optional<Picture> read_picture(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    Picture p{argb->w, argb->h, {}};
    p.pixels.resize(static_cast<std::size_t>(p.width * p.height));
    // Copies row by row because pitch, the bytes from one surface row to the next, may be larger
    // than width * 4.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.pixels[static_cast<std::size_t>(y * p.width)],
                    static_cast<const char*>(argb->pixels) + y * argb->pitch,
                    static_cast<std::size_t>(p.width) * 4);
    SDL_FreeSurface(argb);
    return p;
}

// ---- The platform ----------------------------------------------------------------------------

namespace {
std::filesystem::path data_folder(const Setup& setup) {
    return setup.data_dir.empty() ? program_folder() : setup.data_dir;
}
}  // namespace

// Members are built in the order the class declares them: files_ has to come before save_groups_
// and audio_, whose initialisers use it.
HeadlessPlatform::HeadlessPlatform(const rt::SpriteTable& sprites, const Setup& setup)
    : files_(setup.save_dir.empty() ? default_save_area() : setup.save_dir, data_folder(setup)),
      save_groups_(files_.save_area(), save_delay),
      audio_(std::make_unique<NullAudio>(files_)),
      machine_(SystemMachine::Setup{.vibrate = {},
                                    .document_path =
                                        [this](std::string_view p) {
                                            // A document that locate does not find keeps its path
                                            // as given.
                                            auto found = files_.locate(p);
                                            return found ? found->string() : std::string(p);
                                        },
                                    .date = setup.date ? setup.date : rt::Date{2000, 1, 1},
                                    .clock_seed = setup.clock_seed ? setup.clock_seed : 0,
                                    .opens_documents = false}),
      fonts_(data_folder(setup) / "Fonts") {
    // No display is wanted, whatever the environment says.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, frame_width, frame_height, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!sdl_renderer_)
        std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
    else
        renderer_ = std::make_unique<Renderer>(sdl_renderer_, sprites, data_folder(setup), fonts_);
}

HeadlessPlatform::~HeadlessPlatform() {
    save_groups_.flush();
    // Teardown runs against the order of construction: renderer_ was built on sdl_renderer_, which
    // in turn draws into target_.
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (target_) SDL_FreeSurface(target_);
}

rt::Devices HeadlessPlatform::devices() {
    // The devices point into this object, so it must outlive the world that uses them.
    return {&audio_, &files_, &save_groups_, &dialogs_, &machine_, &fonts_};
}

void HeadlessPlatform::before_frame(rt::World& world) {
    for (rt::Reply& r : dialogs_.take_replies()) world.post_reply(std::move(r));
    save_groups_.deliver(world);
}

void HeadlessPlatform::draw(rt::World& world) {
    if (!renderer_) return;
    // When after_frame has already done the surfaces, only the screen part is left; drawing all
    // would run the surfaces' commands a second time.
    renderer_->render(world.draw_list(), world.painter(),
                      surfaces_drawn_ ? Renderer::Part::screen : Renderer::Part::all);
    drawn_ = true;
}

void HeadlessPlatform::after_frame(rt::World& world) {
    // Surfaces keep what was drawn into them, so once there are any, every frame's drawing into
    // them is done; the frame itself is drawn only when it is shot.
    const rt::DrawList& list = world.draw_list();
    if (!drawing_every_frame_) {
        drawing_every_frame_ = !list.new_surfaces.empty() ||
                               std::any_of(list.commands.begin(), list.commands.end(),
                                           [](const rt::DrawCommand& c) { return c.target.valid(); });
    }
    // Both flags describe the frame just run, so they start over here; a second shot of the same
    // frame then reuses the first one's drawing.
    drawn_ = false;
    surfaces_drawn_ = false;
    if (drawing_every_frame_ && renderer_) {
        renderer_->render(list, world.painter(), Renderer::Part::surfaces);
        surfaces_drawn_ = true;
    }
}

bool HeadlessPlatform::shot(rt::World& world, const std::filesystem::path& file) {
    if (!renderer_) return false;
    if (!drawn_) draw(world);
    // A null target means the renderer's own output, which is target_. The present at the end
    // flushes the queued drawing into that surface, so it has to come before the pixels are saved.
    SDL_SetRenderTarget(sdl_renderer_, nullptr);
    SDL_SetRenderDrawColor(sdl_renderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer_);
    SDL_RenderCopy(sdl_renderer_, renderer_->frame(), nullptr, nullptr);
    SDL_RenderPresent(sdl_renderer_);
    return IMG_SavePNG(target_, file.c_str()) == 0;
}

}  // namespace platform
