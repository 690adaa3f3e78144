#pragma once
// The achievement services and ad networks on a machine that has none of them: they keep what
// they were told in memory and answer as the services would, with no network behind them.

#include <set>
#include <string>
#include <vector>

#include "foundation/services.hpp"
#include "runtime/world.hpp"

namespace hk::platform {

class LocalAchievementService final : public AchievementService {
  public:
    bool available() const override { return available_; }
    bool is_set(std::string_view id) const override { return unlocked_.contains(std::string(id)); }
    void set(std::string_view id) override { unlocked_.emplace(id); }
    void clear(std::string_view id) override { unlocked_.erase(std::string(id)); }
    void set_available(bool on) { available_ = on; }
    const std::set<std::string>& unlocked() const { return unlocked_; }

  private:
    bool available_ = true;
    std::set<std::string> unlocked_;
};

class LocalTrophies final : public Trophies {
  public:
    void unlock(int user_index, int trophy) override { unlocked.push_back({user_index, trophy}); }
    struct Unlock {
        int user, trophy;
    };
    std::vector<Unlock> unlocked;  // every call, in order
};

/// Xbox Live over the local sign-in.
class LocalXboxAchievements final : public XboxAchievements {
  public:
    explicit LocalXboxAchievements(const SignIn* sign_in) : sign_in_(sign_in) {}
    bool user_signed_in(int user) const override { return sign_in_ && sign_in_->signed_in(user); }
    void set_progress(int user, int achievement, int percent) override {
        progress.push_back({user, achievement, percent});
    }
    struct Progress {
        int user, achievement, percent;
    };
    std::vector<Progress> progress;

  private:
    const SignIn* sign_in_;
};

/// An ad network that starts at once, needs no consent and always has adverts loaded, which the
/// game never shows. The first network answers by names, the second by numbers.
class LocalAdNetwork final : public AdNetwork {
  public:
    enum class Style { named, numbered };
    LocalAdNetwork(rt::World& world, Style style) : world_(world), style_(style) {}
    void initialise(std::string_view account) override;
    void request_consent_info(int mode) override;
    int consent_status() const override { return 1; }
    void load_interstitial(std::string_view unit) override;
    void load_rewarded(std::string_view unit) override;

  private:
    void answer(std::string_view name, int number);
    rt::World& world_;
    Style style_;
};

}  // namespace hk::platform
