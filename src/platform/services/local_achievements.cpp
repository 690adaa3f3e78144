/*
 * Answers each advert call at once by posting an ad reply to the world, carrying either the
 * event's name or its number as `style_` says. The account, mode and unit passed in make no
 * difference.
 */
#include "platform/services/local_achievements.hpp"

namespace hk::platform {

void LocalAdNetwork::answer(std::string_view name, int number) {
    rt::Reply reply;
    reply.type = rt::ReplyType::ad;
    if (style_ == Style::named)
        reply.event = std::string(name);
    else
        reply.value = number;
    world_.post_reply(std::move(reply));
}

void LocalAdNetwork::initialise(std::string_view) {
    answer("initialised", 1);
}

void LocalAdNetwork::request_consent_info(int) {
    answer("consent information updated", 0);
}

void LocalAdNetwork::load_interstitial(std::string_view) {
    answer("interstitial loaded", 3);
}

void LocalAdNetwork::load_rewarded(std::string_view) {
    answer("rewarded loaded", 2);
}

}  // namespace hk::platform
