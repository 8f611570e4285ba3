/*
 * Builds "mailto:" links and passes shared text to a replaceable handler. share() prefers the
 * handler stored by setShareSheet() and otherwise opens a mail link through Web::getURL().
 */
#include "Scenes/Menu/MenuLinks.h"

#include "engine/runtime/Http.h"
#include "utils/Settings.h"
#include "utils/Web.h"

namespace {

std::function<void(const std::string&, const std::string&)>& shareSheet() {
    // A local static is created on first use, so a handler can be set at any point of start-up.
    // Returning a reference lets setShareSheet() assign to this same object.
    static std::function<void(const std::string&, const std::string&)> sheet;
    return sheet;
}

} // namespace

namespace MenuLinks {

std::string encode(const std::string& a_text) { return engine::percentEncode(a_text); }

std::string newsletterLink(const std::string& a_appName) {
    const std::string subject = "Newsletter Sign Up From - " + a_appName;
    const std::string body =
        "With this Android newsletter, you'll be first to learn about our new games and will be able to take "
        "advantage of special promotions available exclusively for subscribers!\n\n"
        "You can unsubscribe at any time through a link in every email.\n\n"
        "By sending this email, you agree to receive our Brindlewick newsletter.\n\n"
        "We respect your privacy, and will never share your information.  Read our Privacy Policy:\n" +
        Settings::get("privacyPolicyAddress");
    // Subject and body are encoded separately, before joining. A "&" or line break in the text
    // would otherwise be read as part of the link's own syntax.
    return "mailto:" + Settings::get("newsletterAddress") + "?subject=" + encode(subject) + "&body=" + encode(body);
}

std::string shareMailLink(const std::string& a_title, const std::string& a_text) {
    // Nothing stands before the "?", so the player fills in the recipient.
    return "mailto:?subject=" + encode(a_title) + "&body=" + encode(a_text);
}

void share(const std::string& a_title, const std::string& a_text) {
    if (shareSheet()) {
        shareSheet()(a_title, a_text);
        return;
    }
    Web::getURL(shareMailLink(a_title, a_text));
}

void setShareSheet(std::function<void(const std::string&, const std::string&)> a_sheet) {
    shareSheet() = std::move(a_sheet);
}

} // namespace MenuLinks
