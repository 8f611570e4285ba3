#pragma once
// The menu's outgoing links: the newsletter sign-up mail and the sharing sheet. Phones have a system
// sharing sheet; the desktop form writes a mail instead, whose subject is the sheet's title and whose
// body is the text, and adds nothing of its own.
#include <functional>
#include <string>

namespace MenuLinks {

/// Percent-encodes everything but the unreserved characters (a space becomes "%20", never "+").
std::string encode(const std::string& a_text);

/// The newsletter's "mailto:" link with its encoded subject and four-paragraph body.
std::string newsletterLink(const std::string& a_appName);
/// The desktop sharing sheet's "mailto:" link.
std::string shareMailLink(const std::string& a_title, const std::string& a_text);

/// Opens the system sharing sheet (on desktop: the share mail through the URL opener).
void share(const std::string& a_title, const std::string& a_text);
/// Replaces the sharing sheet (phones' native sheet, tests); empty restores the desktop form.
void setShareSheet(std::function<void(const std::string& a_title, const std::string& a_text)> a_sheet);

} // namespace MenuLinks
