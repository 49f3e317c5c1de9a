#include "UpdateManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

QString stringMember(const QJsonObject& entry, const char* key)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

int versionPart(const QString& part)
{
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

UpdateManifest::Status UpdateManifest::parse(const QByteArray& bytes, const QString& platformKey,
                                             const QString& moduleName, int channel, ManifestEntry* match)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return NotJson;
    // A root that is no object, or a member that is no array, holds no entries.
    const QJsonArray entries = document.object().value(platformKey).toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        if (stringMember(entry, "module-name") != moduleName)
            continue;
        // Not a number, or not a whole one in range, reads as 0.
        if (entry.value(QLatin1String("channel")).toInt(0) != channel)
            continue;
        if (match) {
            match->moduleName = moduleName;
            match->channel = channel;
            match->openUrl = stringMember(entry, "open-url");
            match->changelog = stringMember(entry, "changelog");
            match->downloadUrl = stringMember(entry, "download-url");
            match->latestVersion = stringMember(entry, "latest-version");
            match->hasMandatoryUpdate = entry.contains(QLatin1String("mandatory-update"));
            match->mandatoryUpdate = entry.value(QLatin1String("mandatory-update")).toBool(false);
            match->downloadSignature = stringMember(entry, "download-signature");
        }
        return Matched;
    }
    return NoMatch;
}

bool UpdateManifest::isNewer(const QString& x, const QString& y)
{
    const QStringList xs = x.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList ys = y.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const qsizetype common = qMin(xs.size(), ys.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int a = versionPart(xs.at(i));
        const int b = versionPart(ys.at(i));
        if (a != b)
            return a > b;
    }
    return xs.size() > ys.size();
}
