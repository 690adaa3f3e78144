/*
 * Drives two advertising networks from persistent, undrawn objects that react to ad replies. Each
 * object initialises its network on creation, if the services offer it, and its on_reply handles
 * what comes back. The first network works as a chain: initialise, ask for consent information,
 * show a form if one is required, and load both units once consent is settled or has failed. The
 * second loads both units straight after initialising and then records what has arrived. Both see
 * replies of the same type and tell them apart by the event name, which the first needs filled and
 * the second needs empty.
 */
#include "screens/ads/ads.hpp"

#include <fmt/format.h>

#include "foundation/console.hpp"
#include "foundation/services.hpp"

namespace hk {

namespace {

// The maker's account and ad units are settings of the build; a build without them has none.
#ifndef HK_YANDEX_ACCOUNT
#define HK_YANDEX_ACCOUNT ""
#endif
#ifndef HK_AD_UNIT_INTERSTITIAL
#define HK_AD_UNIT_INTERSTITIAL ""
#endif
#ifndef HK_AD_UNIT_REWARDED
#define HK_AD_UNIT_REWARDED ""
#endif
constexpr std::string_view yandex_account = HK_YANDEX_ACCOUNT;
constexpr std::string_view interstitial_unit = HK_AD_UNIT_INTERSTITIAL;
constexpr std::string_view rewarded_unit = HK_AD_UNIT_REWARDED;

// The member pointer picks the network, so one null check on g.services serves both. A null result
// means there is no such network, and callers then skip their calls.
AdNetwork* network(const Globals& g, AdNetwork* Services::*which) {
    return g.services ? g.services->*which : nullptr;
}

void debug_line(Globals& g, std::string_view line) {
    if (g.debug_output)
        g.debug_output(line);
    else
        fmt::print(stderr, "{}\n", line);
}

std::string as_json(const rt::Reply& r) {
    // Doubled braces are fmt's escape for literal ones, so an id of 3 comes out inside the object
    // as "id":3.
    return fmt::format("{{\"type\":\"{}\",\"id\":{},\"value\":{}}}", r.event, r.id, r.value);
}

}  // namespace

// ---- The first network --------------------------------------------------------------------------

void Ads_Admob::on_create() {
    persistent = true;
    visible = false;
    if (AdNetwork* ads = network(globals(), &Services::admob)) ads->initialise("");
}

void Ads_Admob::load_both() {
    if (AdNetwork* ads = network(globals(), &Services::admob)) {
        ads->load_interstitial(interstitial_unit);
        ads->load_rewarded(rewarded_unit);
    }
}

void Ads_Admob::on_reply(const rt::Reply& reply) {
    AdNetwork* ads = network(globals(), &Services::admob);
    if (reply.type != rt::ReplyType::ad || reply.event.empty() || !ads) return;
    Globals& g = globals();
    debug_line(g, "AdMob: " + as_json(reply));
    namespace e = admob_event;
    const std::string& type = reply.event;
    if (type == e::initialised) {
        debug_line(g, "Admob initialized!");
        // Nothing is loaded yet: the reply to this request decides whether a form comes first.
        ads->request_consent_info(consent_mode);
    } else if (type == e::consent_info_updated) {
        if (ads->consent_status() == consent_required)
            ads->load_consent_form();
        else
            load_both();
    } else if (type == e::consent_info_update_failed || type == e::consent_form_load_failed ||
               type == e::consent_form_show_failed) {
        // Set before load_both, so that it is already in force when the two units are requested.
        ads->non_personalised_only();
        load_both();
    } else if (type == e::consent_form_loaded) {
        ads->show_consent_form();
    } else if (type == e::consent_form_shown) {
        load_both();
    } else if (type == e::interstitial_loaded) {
        debug_line(g, "Admob Interstitial loaded!");
    } else if (type == e::interstitial_dismissed || type == e::interstitial_show_failed) {
        // A closed or failed interstitial is requested again at once; the rewarded unit is left as
        // it is.
        ads->load_interstitial(interstitial_unit);
    } else if (type == e::rewarded_loaded) {
        debug_line(g, "Admob Rewarded loaded!");
    } else if (type == e::rewarded_dismissed || type == e::rewarded_show_failed) {
        ads->load_rewarded(rewarded_unit);
    }
}

// ---- The second network -------------------------------------------------------------------------

void Ads_Yandex::on_create() {
    persistent = true;
    visible = false;
    if (AdNetwork* ads = network(globals(), &Services::yandex)) {
        ads->initialise(yandex_account);
        ads->load_interstitial(interstitial_unit);
        ads->load_rewarded(rewarded_unit);
    }
}

void Ads_Yandex::on_reply(const rt::Reply& reply) {
    if (reply.type != rt::ReplyType::ad || !reply.event.empty()) return;
    Globals& g = globals();
    // This network puts its event number in value; numbers outside yandex_event are ignored.
    switch (static_cast<int>(reply.value)) {
        case yandex_event::ready:
            debug_line(g, "Yandex Ads initialized!");
            break;
        case yandex_event::rewarded_loaded:
            rewarded_loaded = true;
            debug_line(g, "Yandex Ads rewared loaded!");
            break;
        case yandex_event::interstitial_loaded:
            interstitial_loaded = true;
            debug_line(g, "Yandex Ads interstitial loaded!");
            break;
        default:
            break;
    }
}

}  // namespace hk
