#pragma once

#include <QByteArray>
#include <QString>

// One entry of the update description: what a release offers for one
// module on one channel. Missing or mistyped string members read as empty.
struct ManifestEntry {
    QString moduleName;
    int channel = 0;
    QString openUrl;
    QString changelog;
    QString downloadUrl;
    QString latestVersion;
    bool hasMandatoryUpdate = false; // "mandatory-update" present
    bool mandatoryUpdate = false;    // its value (false when not a boolean)
    QString downloadSignature;       // base64 of the package's Ed25519 signature
};

// Reads the update description, a JSON document whose member `platformKey`
// holds an array of entries, and picks the first entry whose module name
// equals `moduleName` exactly and whose channel equals `channel`. The bytes
// come from the network: nothing in them is trusted beyond its JSON type.
class UpdateManifest
{
public:
    // Refused: the first matching entry carries a value out of bounds; no
    // later entry is looked at, and nothing of it is kept.
    enum Status { NotJson, NoMatch, Matched, Refused };

    // The longest "latest-version" taken (digits and dots only), and the
    // most UTF-8 bytes taken in any other string member.
    static constexpr int maxVersionLength = 32;
    static constexpr qsizetype maxStringBytes = 64 * 1024;

    // `refusal`, when given, receives why a Refused entry was refused.
    static Status parse(const QByteArray& bytes, const QString& platformKey, const QString& moduleName, int channel,
                        ManifestEntry* match, QString* refusal = nullptr);

    // Digit groups joined by single dots, at most maxVersionLength long.
    static bool isShortVersion(const QString& version);

    // Whether version `x` is newer than `y`: the dot-separated parts are
    // compared as numbers (a part that is not one counts as 0) up to the
    // shorter count; when those are equal, the longer one is newer.
    static bool isNewer(const QString& x, const QString& y);
};
