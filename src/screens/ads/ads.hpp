#pragma once
// The phone build's two advertising networks, and what the game asks of advertising: no advert
// is ever shown, so the answers are those of a build with none ready.

#include <string_view>

#include "foundation/object.hpp"

namespace hk {

/// The first network's reply names.
namespace admob_event {
inline constexpr std::string_view initialised = "initialised";
inline constexpr std::string_view consent_info_updated = "consent information updated";
inline constexpr std::string_view consent_info_update_failed = "consent information update failed";
inline constexpr std::string_view consent_form_loaded = "consent form loaded";
inline constexpr std::string_view consent_form_load_failed = "consent form load failed";
inline constexpr std::string_view consent_form_shown = "consent form shown";
inline constexpr std::string_view consent_form_show_failed = "consent form show failed";
inline constexpr std::string_view interstitial_loaded = "interstitial loaded";
inline constexpr std::string_view interstitial_dismissed = "interstitial dismissed";
inline constexpr std::string_view interstitial_show_failed = "interstitial failed to show";
inline constexpr std::string_view rewarded_loaded = "rewarded loaded";
inline constexpr std::string_view rewarded_dismissed = "rewarded dismissed";
inline constexpr std::string_view rewarded_show_failed = "rewarded failed to show";
}  // namespace admob_event

/// The second network's reply numbers.
namespace yandex_event {
inline constexpr int ready = 1;
inline constexpr int rewarded_loaded = 2;
inline constexpr int interstitial_loaded = 3;
}  // namespace yandex_event

inline constexpr int consent_mode = 3;
inline constexpr int consent_required = 2;

inline bool ads_interstitial_loaded() {
    return false;
}
inline bool ads_interstitial_show() {
    return true;
}
inline bool ads_rewarded_loaded() {
    return false;
}
inline void ads_rewarded_show() {}

class Ads_Admob final : public Kind<Ads_Admob, Object> {
  public:
    void on_create() override;
    void on_reply(const rt::Reply& reply) override;

  private:
    void load_both();
};

class Ads_Yandex final : public Kind<Ads_Yandex, Object> {
  public:
    bool rewarded_loaded = false;
    bool interstitial_loaded = false;
    void on_create() override;
    void on_reply(const rt::Reply& reply) override;
};

}  // namespace hk
