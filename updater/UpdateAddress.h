#pragma once

#include <QUrl>

// Which addresses the update checker may fetch or open: https only; plain
// http only for a loopback host and only while TARVELO_UPDATE_ALLOW_HTTP
// is "1" (a test server on this machine). Everything else is refused.
namespace UpdateAddress {

bool allowed(const QUrl& url);

// Whether a redirect from `from` to `to` may be followed: the target must
// be allowed itself and never step down from https to http.
bool redirectAllowed(const QUrl& from, const QUrl& to);

// The most redirects one fetch follows.
constexpr int maxRedirects = 5;

} // namespace UpdateAddress
