// The phone build's ad networks: the first one's consent road, the second one's flags.

#include "screens/ads/ads.hpp"
#include "screens_fixture.hpp"

namespace hk::testing {
namespace {

/// Remembers what the game asked of it, and answers the consent status it is given.
class RecordingNetwork final : public AdNetwork {
  public:
    // Holds the requests in the order they came. Asking for the consent status is not noted, so
    // the expected lists leave it out.
    std::vector<std::string> calls;
    int status = 1;
    void initialise(std::string_view) override { calls.emplace_back("initialise"); }
    void request_consent_info(int mode) override { calls.push_back("consent info " + std::to_string(mode)); }
    int consent_status() const override { return status; }
    void load_consent_form() override { calls.emplace_back("load form"); }
    void show_consent_form() override { calls.emplace_back("show form"); }
    void non_personalised_only() override { calls.emplace_back("non-personalised"); }
    void load_interstitial(std::string_view) override { calls.emplace_back("interstitial"); }
    void load_rewarded(std::string_view) override { calls.emplace_back("rewarded"); }
};

class Ads : public ScreensFixture {
  protected:
    // The first network's events are told apart by name and the second's by number, so a test
    // fills in whichever its network reads. The frame afterwards delivers the reply.
    void reply(std::string_view event, double value = 0) {
        rt::Reply r;
        r.type = rt::ReplyType::ad;
        r.event = std::string(event);
        r.value = value;
        world.post_reply(r);
        run_frames(1);
    }
    RecordingNetwork admob, yandex;
};

TEST_F(Ads, TheFirstNetworkAsksForConsentThenKeepsBothAdvertsLoaded) {
    struct Case {
        int status;
        std::vector<std::string_view> replies;
        std::vector<std::string> calls;
    };
    namespace e = admob_event;
    // Status 1 goes straight to loading the adverts, while status 2 leads through the consent form
    // first. If the form fails to load, the adverts are still loaded, after non-personalised ones
    // have been asked for. In the last case a dismissed or failed advert is loaded again, and an
    // unknown event does nothing.
    const std::vector<Case> cases{
        {1,
         {e::initialised, e::consent_info_updated},
         {"initialise", "consent info 3", "interstitial", "rewarded"}},
        {2,
         {e::initialised, e::consent_info_updated, e::consent_form_loaded, e::consent_form_shown},
         {"initialise", "consent info 3", "load form", "show form", "interstitial", "rewarded"}},
        {2,
         {e::consent_info_updated, e::consent_form_load_failed},
         {"initialise", "load form", "non-personalised", "interstitial", "rewarded"}},
        {1,
         {e::interstitial_dismissed, e::rewarded_show_failed, "something else"},
         {"initialise", "interstitial", "rewarded"}},
    };
    for (const Case& c : cases) {
        // Empties the call list and puts the status back to 1, so each case starts with a fresh
        // record.
        admob = {};
        admob.status = c.status;
        services.admob = &admob;
        // An instance left from the case before would answer the same replies and add its calls to
        // the list.
        for (Ads_Admob& old : world.each<Ads_Admob>()) old.destroy();
        world.create<Ads_Admob>(0, 0);
        for (std::string_view r : c.replies) reply(r);
        EXPECT_EQ(admob.calls, c.calls);
    }
}

TEST_F(Ads, TheSecondNetworkRemembersWhatHasLoaded) {
    services.yandex = &yandex;
    Ads_Yandex& ads = world.create<Ads_Yandex>(0, 0);
    EXPECT_EQ(yandex.calls, (std::vector<std::string>{"initialise", "interstitial", "rewarded"}));
    // Being ready is not the same as having an advert: both flags wait for their own event.
    reply("", yandex_event::ready);
    EXPECT_FALSE(ads.rewarded_loaded || ads.interstitial_loaded);
    reply("", yandex_event::rewarded_loaded);
    EXPECT_TRUE(ads.rewarded_loaded);
    reply("", yandex_event::interstitial_loaded);
    EXPECT_TRUE(ads.interstitial_loaded);
    // The free function still answers false although this object's flag is set, so one cannot
    // stand in for the other.
    EXPECT_FALSE(ads_interstitial_loaded());
}

TEST_F(Ads, OnlyTheAdsBuildStartsTheNetworks) {
    for (const char* config : {"", "Ads"}) {
        globals.config = config;
        place_start_up_screens(world);
    }
    // Both configurations placed their screens in the same world, so one network of each kind
    // means that the plain build added none. The feats' keeper has not been doubled either.
    EXPECT_EQ(world.count<Ads_Admob>(), 1);
    EXPECT_EQ(world.count<Ads_Yandex>(), 1);
    EXPECT_EQ(world.count<o_achievements_master>(), 1);
}

}  // namespace
}  // namespace hk::testing
