#pragma once
// The console sign-in on a machine that has none: one local user, with no network behind it.

#include "foundation/services.hpp"
#include "runtime/world.hpp"

namespace hk::platform {

class LocalSignIn final : public SignIn {
  public:
    static constexpr int local_user = 1;

    /// With `signed_in_at_start`, the user is signed in already, as a console announces at start.
    LocalSignIn(rt::World& world, bool signed_in_at_start);

    int first_user() const override { return local_user; }
    bool signed_in(int user) const override { return signed_in_ && user == local_user; }
    /// Signs the local user in and says so.
    void show_account_picker() override;
    void bind_save_data(int user) override { bound_user_ = user; }
    bool suspending() const override { return suspend_requested_; }
    void allow_suspend() override { suspend_requested_ = false; }

    /// The window was hidden, say: the program is asked to let itself be suspended.
    void request_suspend() { suspend_requested_ = true; }
    void sign_out();
    int bound_user() const { return bound_user_; }

  private:
    void announce(std::string_view event);
    rt::World& world_;
    bool signed_in_ = false;
    bool suspend_requested_ = false;
    int bound_user_ = -1;
};

}  // namespace hk::platform
