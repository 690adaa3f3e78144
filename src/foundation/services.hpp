#pragma once
// The outside services that some systems have: here the console's user sign-in and the system's
// life-cycle events. The program makes them; a system without them gives none.

#include <string_view>

namespace hk {

/// The names of the sign-in events, posted as system replies.
inline constexpr std::string_view event_user_signed_in = "user signed in";
inline constexpr std::string_view event_user_sign_in_failed = "user sign in failed";
inline constexpr std::string_view event_user_signed_out = "user_signed_out";

/// The console account and its save data.
class SignIn {
  public:
    virtual ~SignIn() = default;
    /// The system's first user; -1 when there is none.
    virtual int first_user() const = 0;
    virtual bool signed_in(int user) const = 0;
    /// Opens the system's account picker; its outcome comes back as a system reply named by one
    /// of the events above.
    virtual void show_account_picker() = 0;
    /// Binds the save data to a user; -1 binds it to nobody.
    virtual void bind_save_data(int user) = 0;
    /// The system wants to suspend the program.
    virtual bool suspending() const = 0;
    /// Lets the system suspend the program now.
    virtual void allow_suspend() = 0;
};

/// The Windows achievement service's screenshot hand-over: the player asks it for a screenshot,
/// and the game saves the screen and hands the file over.
class Screenshots {
  public:
    virtual ~Screenshots() = default;
    /// The player asked for a screenshot since the last call.
    virtual bool requested() = 0;
    /// Saves what the window shows as a PNG file; false when it could not.
    virtual bool save_screen(std::string_view file) = 0;
    virtual int window_width() const = 0;
    virtual int window_height() const = 0;
    virtual void hand_over(std::string_view file, int width, int height) = 0;
};

/// The Windows platform's achievement service, which knows achievements by their ids.
class AchievementService {
  public:
    virtual ~AchievementService() = default;
    /// The service can be used now.
    virtual bool available() const = 0;
    virtual bool is_set(std::string_view id) const = 0;
    virtual void set(std::string_view id) = 0;
    virtual void clear(std::string_view id) = 0;
};

/// The PS4's trophies, by trophy number.
class Trophies {
  public:
    virtual ~Trophies() = default;
    virtual void unlock(int user_index, int trophy) = 0;
};

/// Xbox Live's achievements, by achievement number, for a signed-in user.
class XboxAchievements {
  public:
    virtual ~XboxAchievements() = default;
    virtual bool user_signed_in(int user) const = 0;
    virtual void set_progress(int user, int achievement, int percent) = 0;
};

/// An advertising network of the phone build. Its replies arrive as replies of type `ad`: the
/// first network names them in `event`, the second numbers them in `value`.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    /// Starts the network with the maker's account (the first network needs none).
    virtual void initialise(std::string_view account) = 0;
    /// The first network's consent: a request with a mode, its status, and its form.
    virtual void request_consent_info(int mode) { (void)mode; }
    virtual int consent_status() const { return 0; }
    virtual void load_consent_form() {}
    virtual void show_consent_form() {}
    virtual void non_personalised_only() {}
    /// Loads an advert of the maker's ad unit (the second network sets its units up here).
    virtual void load_interstitial(std::string_view unit) = 0;
    virtual void load_rewarded(std::string_view unit) = 0;
};

struct Services {
    SignIn* sign_in = nullptr;
    Screenshots* screenshots = nullptr;
    AchievementService* achievements = nullptr;  // Windows
    Trophies* trophies = nullptr;                // PS4
    XboxAchievements* xbox = nullptr;            // the Universal Windows Platform
    AdNetwork* admob = nullptr;                  // the phone build's two networks
    AdNetwork* yandex = nullptr;
};

}  // namespace hk
