#pragma once
// The revive offer of the "Ads" build: kit buttons in the run's scene that bring a dead hero back.

#include "foundation/button_kit.hpp"

namespace hk {

inline constexpr int revives_between_titles = 3;

/// A revive button: a square black back; its press hides it and shows the heart.
class pButtonRetry : public Kind<pButtonRetry, pButton> {
  public:
    pButtonRetry();
    void press() override;
};

/// The offer: on the hero's death it decides whether a revive is offered.
class oButtonRetryAds final : public Kind<oButtonRetryAds, pButtonRetry> {
  public:
    oButtonRetryAds();
    /// The hero has died.
    void offer();
};

/// Brings the hero back with full hit points.
class oButtonRetryHeart final : public Kind<oButtonRetryHeart, pButtonRetry> {
  public:
    oButtonRetryHeart();
    void press() override;
};

}  // namespace hk
