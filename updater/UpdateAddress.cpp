/*
 * Decides which update addresses may be fetched. allowed takes any valid https URL with a host,
 * and plain http only for a loopback host while the environment variable is "1". redirectAllowed
 * adds that a redirect from https may never lead to http.
 */
#include "UpdateAddress.h"

#include <QHostAddress>

namespace UpdateAddress {

namespace {

bool loopbackHost(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool allowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http"))
        return qgetenv("TARVELO_UPDATE_ALLOW_HTTP") == "1" && loopbackHost(url);
    return false;
}

bool redirectAllowed(const QUrl& from, const QUrl& to)
{
    if (!allowed(to))
        return false;
    return !(from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
             && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0);
}

} // namespace UpdateAddress
