/*
 * Turns lines of text into input for a headless game and prints what comes of them. run_drive
 * settles the folders and the date, builds a Driver and feeds it standard input line by line until
 * the input or the game ends or a command fails. Driver::run either runs frames at once or only
 * changes the shared input snapshot, which the next frame hands to the world. Each frame gathers
 * the sounds and message boxes that came up, and the state command reports them as JSON and
 * empties the lists. However the loop ends, finish follows, so that saves are flushed.
 */
#include "drive.hpp"

#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace hk {

namespace {

// The most frames one "until" may run, so that a scene that does not come cannot hang a script.
constexpr std::uint64_t until_limit = 20000;

// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it is.
std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<int>(c));
                else
                    out += c;
        }
    }
    return out + "\"";
}

std::string json_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t n = 0; n < items.size(); ++n) out += (n ? "," : "") + json_string(items[n]);
    return out + "]";
}

// The whole word must be the number: "12x" stops before the end and is refused, as are an empty
// word, a leading "+" and a value too large for the type.
template <typename Number>
Number number(const std::string& word) {
    Number value{};
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) throw BadCommand{"not a number: " + word};
    return value;
}

// A capital letter is its own key code, so "A" gives 65. Digits are read as a raw code and not as
// the digit's key, so "65" means the same key as "A". A lower-case letter is refused.
int key_code(const std::string& k) {
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z') return k[0];
    static const std::pair<const char*, int> named[] = {{"Enter", rt::vk::enter}, {"Escape", rt::vk::escape},
                                                        {"Up", rt::vk::up},       {"Down", rt::vk::down},
                                                        {"Left", rt::vk::left},   {"Right", rt::vk::right}};
    for (auto [name, code] : named)
        if (k == name) return code;
    if (!k.empty() && k[0] >= '0' && k[0] <= '9') {
        int code = number<int>(k);
        if (rt::InputSnapshot::valid_key(code)) return code;
    }
    throw BadCommand{"not a key: " + k};
}

int pad_button(const std::string& b) {
    static const std::pair<const char*, int> named[] = {
        {"face1", rt::gp::face1},           {"face2", rt::gp::face2},
        {"face3", rt::gp::face3},           {"face4", rt::gp::face4},
        {"shoulder_l", rt::gp::shoulder_l}, {"shoulder_r", rt::gp::shoulder_r},
        {"trigger_l", rt::gp::trigger_l},   {"trigger_r", rt::gp::trigger_r},
        {"select", rt::gp::select},         {"start", rt::gp::start},
        {"stick_l", rt::gp::stick_l},       {"stick_r", rt::gp::stick_r},
        {"pad_up", rt::gp::pad_up},         {"pad_down", rt::gp::pad_down},
        {"pad_left", rt::gp::pad_left},     {"pad_right", rt::gp::pad_right}};
    for (auto [name, code] : named)
        if (b == name) return code;
    // A button without a name here can be given by its number, as long as the gamepad has it in
    // range.
    if (!b.empty() && b[0] >= '0' && b[0] <= '9') {
        int code = number<int>(b);
        if (rt::Gamepad::in_range(code)) return code;
    }
    throw BadCommand{"not a gamepad button: " + b};
}

// Returns an index from 0 to 3 into the gamepad's axes, not the axis code. A number on the command
// line is an axis code, so axis_lh is taken off it: axis_lh itself gives 0, the same as "lh".
std::size_t pad_axis(const std::string& a) {
    static const char* named[] = {"lh", "lv", "rh", "rv"};
    for (std::size_t n = 0; n < 4; ++n)
        if (a == named[n]) return n;
    if (!a.empty() && a[0] >= '0' && a[0] <= '9') {
        int code = number<int>(a);
        if (code >= rt::gp::axis_lh && code <= rt::gp::axis_rv)
            return static_cast<std::size_t>(code - rt::gp::axis_lh);
    }
    throw BadCommand{"not a gamepad axis: " + a};
}

std::optional<rt::Date> parse_date(const std::string& text) {
    rt::Date d;
    char dash1 = 0, dash2 = 0;
    std::istringstream in(text);
    // Reading the day must reach the end of the text, so "2000-01-01x" is refused for the letter
    // left over. The dashes are read as characters and checked, so "2000/01/01" is refused too.
    if (!(in >> d.year >> dash1 >> d.month >> dash2 >> d.day) || dash1 != '-' || dash2 != '-' || !in.eof() ||
        d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return std::nullopt;
    return d;
}

/// A save area made for one run and removed after it, so that runs do not see each other's saves.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "harrowkeep2-drive-XXXXXX").string();
        // mkdtemp fills in the X's within the string itself. When it fails the path stays empty,
        // and the destructor then has nothing to remove.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        // The error code form does not throw when a file cannot be removed, which would end the
        // process if it left a destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

// The members are built in the order of their declaration: the platform first, then the world on
// its devices, then the program in that world. Reordering them in the class would hand out
// references to things not yet built.
Driver::Driver(const rt::SpriteTable& sprites, const platform::Setup& setup, const ProgramFactory& make,
               const LaunchOptions& options)
    : headless_(sprites, setup), world_(sprites, headless_.devices()), program_(make(world_, options)) {
    program_->start();
}

void Driver::finish() {
    // The program shuts down before the flush, so that what it saves on its way out is written as
    // well.
    program_->shut_down();
    world_.save_groups().flush();
}

bool Driver::ended() {
    return world_.ending() || headless_.machine().quitting();
}

// key, pad and side run two frames, one with the button down and one with it up. down, up, touch,
// lift, padown, padup and axis run none: they change the input that later frames see, so several
// can be combined before a "wait 1".
std::string Driver::run(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty() || words[0][0] == '#') return {};
    const std::string& c = words[0];
    // Gives a reference into the input snapshot, so that touch and lift change the pointer in
    // place.
    auto pointer = [&](const std::string& word) -> rt::Pointer& {
        int n = number<int>(word);
        if (n < 0 || n >= rt::pointer_count) throw BadCommand{fmt::format("no pointer {}", word)};
        return input_.pointers[static_cast<std::size_t>(n)];
    };
    // Counts the words after the command: "key Enter" is two words and has one argument.
    auto args = [&](std::size_t n) {
        if (words.size() != n + 1) throw BadCommand{fmt::format("{} takes {} argument(s)", c, n)};
    };
    if (c == "wait") {
        args(1);
        int frames = number<int>(words[1]);
        if (frames < 0) throw BadCommand{"wait takes a count of frames"};
        // Stops early without an error when the game ends; run_drive then sees the end for itself.
        for (int n = 0; n < frames && !ended(); ++n) frame();
    } else if (c == "until") {
        args(1);
        std::uint64_t ran = 0;
        // The scene is tested before a frame is run, so waiting for the current scene takes no
        // frames.
        while (program_->scene_name() != words[1]) {
            if (ended()) throw BadCommand{"the program ended before " + words[1]};
            // No answer can arrive while this command runs, so going on would only use up the
            // frame limit.
            if (headless_.dialogs().holding())
                throw BadCommand{"a message box holds the game before " + words[1] +
                                 ": it waits for an answer"};
            if (ran++ == until_limit)
                throw BadCommand{fmt::format("{} did not come in {} frames", words[1], until_limit)};
            frame();
        }
    } else if (c == "key") {
        args(1);
        auto k = static_cast<std::size_t>(key_code(words[1]));
        input_.keys.press(k);
        input_.last_key = static_cast<int>(k);
        frame();
        input_.keys.release(k);
        frame();
    } else if (c == "down") {
        args(1);
        int k = key_code(words[1]);
        input_.keys.press(static_cast<std::size_t>(k));
        input_.last_key = k;
    } else if (c == "up") {
        args(1);
        input_.keys.release(static_cast<std::size_t>(key_code(words[1])));
    } else if (c == "touch") {
        // A second finger and more: "touch X Y N" with N the pointer, 0 by default.
        if (words.size() != 3 && words.size() != 4) throw BadCommand{"touch takes 2 or 3 arguments"};
        rt::Pointer& p = pointer(words.size() == 4 ? words[3] : "0");
        p.x = number<double>(words[1]);
        p.y = number<double>(words[2]);
        // Touching with a pointer that is already down moves it and is not a new press, so a drag
        // is several touches and then a lift.
        if (!p.held) p.pressed = true;
        p.held = true;
    } else if (c == "lift") {
        if (words.size() > 2) throw BadCommand{"lift takes at most 1 argument"};
        rt::Pointer& p = pointer(words.size() == 2 ? words[1] : "0");
        // Lifting a pointer that is not down reports no release.
        if (p.held) p.released = true;
        p.held = false;
    } else if (c == "pad") {
        args(1);
        auto b = rt::Gamepad::index(pad_button(words[1]));
        pad().buttons.press(b);
        frame();
        pad().buttons.release(b);
        frame();
    } else if (c == "padown") {
        args(1);
        pad().buttons.press(rt::Gamepad::index(pad_button(words[1])));
    } else if (c == "padup") {
        args(1);
        pad().buttons.release(rt::Gamepad::index(pad_button(words[1])));
    } else if (c == "axis") {
        args(2);
        // Values beyond the range are cut to it, so 1.5 counts as 1.
        pad().axes[pad_axis(words[1])] = std::clamp(number<double>(words[2]), -1.0, 1.0);
    } else if (c == "side") {
        args(1);
        // A negative number turns into a huge one in this cast, so the single test below refuses
        // -1 as well as 2.
        auto b = static_cast<std::size_t>(number<int>(words[1]));
        if (b > 1) throw BadCommand{"side takes 0 or 1"};
        input_.mouse_side.press(b);
        frame();
        input_.mouse_side.release(b);
        frame();
    } else if (c == "answer") {
        if (words.size() < 2) throw BadCommand{"answer takes yes, no or a text"};
        headless_.dialogs().set_next_answer(line.substr(line.find(words[1])));
    } else if (c == "spawn") {
        args(3);
        if (!program_->spawn(words[1], number<double>(words[2]), number<double>(words[3])))
            throw BadCommand{"no kind is called " + words[1]};
    } else if (c == "shot") {
        args(1);
        if (!headless_.shot(world_, words[1])) throw BadCommand{"cannot write " + words[1]};
    } else if (c == "state") {
        args(0);
        return state();
    } else {
        throw BadCommand{"unknown command: " + c};
    }
    // The frame number lets a script see how far the command took the game.
    return fmt::format("ok {}", world_.frame());
}

// Any gamepad command plugs in the first gamepad; until then the driver leaves it unconnected.
rt::Gamepad& Driver::pad() {
    input_.gamepads[0].connected = true;
    return input_.gamepads[0];
}

void Driver::frame() {
    headless_.run_frame(world_, input_);
    for (std::string& s : headless_.audio().take_started()) sounds_.push_back(std::move(s));
    for (std::string& d : headless_.dialogs().take_shown()) dialogs_.push_back(std::move(d));
}

// Taking the boxes here as well catches those shown outside a frame, such as by a spawn. Sounds
// and boxes are those since the last state command, so a second one straight after reports none.
std::string Driver::state() {
    for (std::string& d : headless_.dialogs().take_shown()) dialogs_.push_back(std::move(d));
    const rt::SpriteTable& sprites = world_.sprites();
    std::string out = fmt::format("{{\"scene\":{},\"frame\":{},\"instances\":[",
                                  json_string(program_->scene_name()), world_.frame());
    bool first = true;
    for (const rt::Instance* i : world_.all_instances()) {
        // The list can still hold instances that are destroyed but not yet swept.
        if (!i->alive()) continue;
        std::string_view sprite;
        // An instance without a sprite in the table is reported with an empty name.
        if (i->sprite.valid() && static_cast<std::size_t>(i->sprite.id) < sprites.sprites.size())
            sprite = sprites.sprites[static_cast<std::size_t>(i->sprite.id)].name;
        out +=
            fmt::format("{}{{\"kind\":{},\"x\":{},\"y\":{},\"sprite\":{},\"visible\":{}}}", first ? "" : ",",
                        json_string(i->kind().name), i->x, i->y, json_string(sprite), i->visible);
        first = false;
    }
    std::vector<std::string> texts;
    for (const rt::DrawCommand& d : world_.draw_list().commands)
        if (d.kind == rt::DrawKind::text) texts.push_back(d.text.text);
    out += fmt::format("],\"texts\":{},\"sounds\":{},\"dialogs\":{}}}", json_list(texts), json_list(sounds_),
                       json_list(dialogs_));
    sounds_.clear();
    dialogs_.clear();
    return out;
}

int run_drive(int argc, char** argv, const ProgramFactory& make, const rt::SpriteTable& sprites) {
    CLI::App cli{
        "Runs Harrowkeep 2 without a window, one command a line from standard input:\n"
        "  wait N | until SCENE | key K | down K | up K | touch X Y [N] | lift [N]\n"
        "  pad BUTTON | padown BUTTON | padup BUTTON | axis lh|lv|rh|rv VALUE\n"
        "  side 0|1 | answer yes|no|TEXT | spawn KIND X Y | shot FILE.png | state",
        "drive"};
    Launch launch;
    add_launch_options(cli, launch);
    std::string date;
    cli.add_option("--data-dir", launch.platform.data_dir,
                   "The game's folder (default: ../game beside the driver)");
    cli.add_option("--date", date, "Today's date for the game, YYYY-MM-DD (default 2000-01-01)");
    cli.add_option("--clock-seed", launch.platform.clock_seed,
                   "The number the clock gives the game (default 0)");
    // This option comes from add_launch_options, so it must be added before it is looked up:
    // get_option throws for an unknown name.
    cli.get_option("--save-dir")->description("Where saves go (default: a fresh folder removed at the end)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as an exception; exit prints the right text and gives
        // the matching status.
        return cli.exit(e);
    }
    launch.game.with_parameters = argc > 1;
    if (!date.empty()) {
        launch.platform.date = parse_date(date);
        if (!launch.platform.date) {
            std::fprintf(stderr, "drive: --date wants YYYY-MM-DD, not %s\n", date.c_str());
            return 2;
        }
    }
    if (launch.platform.data_dir.empty()) {
        // Looks for a "game" folder next to the driver's own folder and falls back to the driver's
        // folder itself.
        std::filesystem::path beside = platform::program_folder().parent_path() / "game";
        launch.platform.data_dir =
            std::filesystem::is_directory(beside) ? beside : platform::program_folder();
    }
    // Declared before the driver, so it is removed only after the driver is gone and no longer
    // uses the saves in it.
    TemporaryFolder scratch;
    if (launch.platform.save_dir.empty()) launch.platform.save_dir = scratch.path();

    Driver driver(sprites, launch.platform, make, launch.game);
    std::string line;
    int line_number = 0;
    // The end of the game is tested first, so that no further line is waited for once it has
    // ended.
    while (!driver.ended() && std::getline(std::cin, line)) {
        ++line_number;
        try {
            std::string answer = driver.run(line);
            // endl flushes, so that a script at the other end of a pipe gets each answer before it
            // sends the next command.
            if (!answer.empty()) std::cout << answer << std::endl;
        } catch (const BadCommand& bad) {
            std::fprintf(stderr, "drive: line %d: %s\n", line_number, bad.message.c_str());
            // The first bad command stops the run with status 1, but the saves made so far are
            // still written.
            driver.finish();
            return 1;
        }
    }
    if (driver.ended()) std::fprintf(stderr, "drive: the game ended\n");
    driver.finish();
    return 0;
}

}  // namespace hk
