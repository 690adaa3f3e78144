#pragma once
// The rest of the machine: the date, documents opened in the system's viewer, rumble, and the
// named values the game asks the system for.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/devices.hpp"

namespace platform {

/// Starts a program with arguments, never through a shell, without waiting for it to end;
/// false when it could not be started (not found, not runnable).
bool spawn_detached(const std::vector<std::string>& arguments);

class SystemMachine final : public rt::Machine {
  public:
    /// `vibrate` sends rumble to a gamepad slot; `date` and `clock_seed`, when set, stand in for
    /// the system clock (the headless driver). `opens_documents` false opens nothing, as though it did.
    struct Setup {
        std::function<void(int, double, double)> vibrate;
        std::function<void(bool)> vsync;
        std::function<std::string(std::string_view)> document_path;  // a game path to a file on disk
        std::optional<rt::Date> date;
        std::optional<std::uint64_t> clock_seed;
        bool opens_documents = true;
        std::map<std::string, double, std::less<>> values;
    };
    explicit SystemMachine(Setup setup) : setup_(std::move(setup)) {}

    rt::Date today() const override;
    bool open_document(std::string_view path) override;
    void vibrate(int slot, double left, double right) override;
    /// "clock_seed": a number from the clock that seeds what should differ from run to run.
    std::optional<double> system_value(std::string_view name) const override;
    void quit() override { quitting_ = true; }
    void set_vsync(bool on) override {
        if (setup_.vsync) setup_.vsync(on);
    }

    bool quitting() const { return quitting_; }

  private:
    Setup setup_;
    bool quitting_ = false;
};

}  // namespace platform
