// What the screens make at start-up and finish at the program's end.

#include "screens/ads/ads.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screens.hpp"

namespace hk {

void place_start_up_screens(rt::World& world) {
    feats_keeper(world);
    const Globals& g = *static_cast<const Globals*>(world.context());
    if (g.config == "Ads") {
        if (!world.exists<Ads_Admob>()) world.create<Ads_Admob>(0, 0);
        if (!world.exists<Ads_Yandex>()) world.create<Ads_Yandex>(0, 0);
    }
}

void shut_down_screens(rt::World& world) {
    if (o_achievements_master* keeper = world.find<o_achievements_master>()) keeper->save_now();
}

}  // namespace hk
