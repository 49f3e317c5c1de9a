/*
 * Parses the JSON update description, picks the first entry for a module and channel, and bounds
 * every string it keeps. It also checks and compares dotted version strings. parse reads typed
 * members through stringMember, checks "latest-version" with isShortVersion and the other strings
 * with withinBound, then returns a Status along with the entry or a refusal reason. isNewer splits
 * versions on dots and compares each part as a number through versionPart.
 */
#include "UpdateManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <utility>

namespace {

QString stringMember(const QJsonObject& entry, const char* key)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    // A member that is missing or is not a string reads as empty.
    return value.isString() ? value.toString() : QString();
}

bool withinBound(const QString& text)
{
    // A UTF-8 form is never shorter than the UTF-16 one: most strings are
    // decided without converting them.
    if (text.size() > UpdateManifest::maxStringBytes)
        return false;
    // Example: 40000 'é' characters pass the size check but take 80000 UTF-8 bytes, which is over
    // the 65536 bound.
    return text.toUtf8().size() <= UpdateManifest::maxStringBytes;
}

int versionPart(const QString& part)
{
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    // A part that is not a base-10 integer, or is empty, counts as 0, so "1.x" equals "1.0".
    return ok ? value : 0;
}

} // namespace

UpdateManifest::Status UpdateManifest::parse(const QByteArray& bytes, const QString& platformKey,
                                             const QString& moduleName, int channel, ManifestEntry* match,
                                             QString* refusal)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A syntax error, or any result QJsonDocument reports as null, gives NotJson.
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
        // The description is not signed: whatever it says is bounded before
        // anything is kept or shown.
        ManifestEntry found;
        found.moduleName = moduleName;
        found.channel = channel;
        found.latestVersion = stringMember(entry, "latest-version");
        // The version is checked before the other strings, so an entry with a bad version is
        // refused even when its other members are fine.
        if (!isShortVersion(found.latestVersion)) {
            if (refusal)
                *refusal = QStringLiteral("\"latest-version\" is not a version of at most %1 digits and dots")
                               .arg(maxVersionLength);
            return Refused;
        }
        const struct {
            const char* key;
            QString* field;
        } strings[] = {{"open-url", &found.openUrl},
                       {"changelog", &found.changelog},
                       {"download-url", &found.downloadUrl},
                       {"download-signature", &found.downloadSignature}};
        for (const auto& member : strings) {
            *member.field = stringMember(entry, member.key);
            // The first member over the bound refuses the whole entry and ends the search.
            if (!withinBound(*member.field)) {
                if (refusal)
                    *refusal = QStringLiteral("\"%1\" is longer than %2 bytes")
                                   .arg(QLatin1String(member.key))
                                   .arg(maxStringBytes);
                return Refused;
            }
        }
        // Presence and value are kept apart so a caller can tell an absent flag from an explicit
        // false.
        found.hasMandatoryUpdate = entry.contains(QLatin1String("mandatory-update"));
        found.mandatoryUpdate = entry.value(QLatin1String("mandatory-update")).toBool(false);
        // match is written only on Matched. On Refused or NoMatch it keeps its previous contents.
        if (match)
            *match = std::move(found);
        return Matched;
    }
    return NoMatch;
}

bool UpdateManifest::isShortVersion(const QString& version)
{
    if (version.isEmpty() || version.size() > maxVersionLength)
        return false;
    bool digitBefore = false;
    // Trace of "1.20": '1' sets digitBefore, '.' clears it, then '2' and '0' set it, so the result
    // is true. "1..2" fails at the second dot, ".1" fails at the start, and "1." ends false.
    for (const QChar c : version) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digitBefore = true;
        } else if (c == QLatin1Char('.') && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

bool UpdateManifest::isNewer(const QString& x, const QString& y)
{
    const QStringList xs = x.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QStringList ys = y.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const qsizetype common = qMin(xs.size(), ys.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int a = versionPart(xs.at(i));
        // Example: "1.10" against "1.9" gives 10 > 9, so it is newer. "1.0" against "1" has equal
        // common parts, and the longer one wins, so "1.0" counts as newer.
        const int b = versionPart(ys.at(i));
        if (a != b)
            return a > b;
    }
    return xs.size() > ys.size();
}
