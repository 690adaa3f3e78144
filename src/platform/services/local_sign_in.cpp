/*
 * Sets the local user's signed-in flag, then posts a system reply to the world, even when the flag
 * already had that value.
 */
#include "platform/services/local_sign_in.hpp"

namespace hk::platform {

LocalSignIn::LocalSignIn(rt::World& world, bool signed_in_at_start) : world_(world) {
    // Posts a reply during construction, so `world` must already be built.
    if (signed_in_at_start) show_account_picker();
}

void LocalSignIn::show_account_picker() {
    signed_in_ = true;
    announce(event_user_signed_in);
}

void LocalSignIn::sign_out() {
    signed_in_ = false;
    announce(event_user_signed_out);
}

void LocalSignIn::announce(std::string_view event) {
    rt::Reply reply;
    reply.type = rt::ReplyType::system;
    reply.event = std::string(event);
    world_.post_reply(std::move(reply));
}

}  // namespace hk::platform
