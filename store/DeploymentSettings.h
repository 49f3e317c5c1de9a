#pragma once

#include <QByteArray>
#include <QString>

// The store's five fixed values (vault pass phrase, database password,
// partition suffix and the two record keys), and the update checker's
// release public key and platform key. They come from one read-only INI
// file of the deployment; every value missing there keeps its default.
// The store's values protect data for its whole life, so none is ever
// logged or shown.
class DeploymentSettings
{
public:
    struct Values {
        QByteArray vaultPassPhrase;
        QString databasePassword;
        QString partitionSuffix;
        QString userDataKey;
        QString userSettingsKey;
        // [update] publicKey: base64 of the 32-byte Ed25519 key that signs
        // release packages; stored here decoded.
        QByteArray updatePublicKey;
        // [update] platformKey: the manifest member with this platform's entries.
        QString updatePlatformKey;
    };

    // The values in force: loaded on first use from configPath(), or the
    // defaults when that file is missing or invalid (see load()).
    static Values current();

    // Reads the file at `path` and, when every value present has its form,
    // makes them current. On a bad value nothing changes and `error` names
    // the offending key (never its value). A missing file is not an error.
    static bool load(const QString& path, QString* error = nullptr);

    // Start-up check: loads configPath() and reports a bad file.
    static bool loadFromConfiguredPath(QString* error = nullptr);

    // The deployment file: $TARVELO_DEPLOYMENT_INI when set, else the path
    // chosen by the build.
    static QString configPath();

    static Values defaults();
    static bool validate(const Values& values, QString* error = nullptr);

    // Tests only: replace the values in force (they are still validated).
    static bool setCurrent(const Values& values, QString* error = nullptr);

    // Bumped whenever the values in force change, so caches of derived
    // keys know to derive again.
    static quint64 generation();
};
