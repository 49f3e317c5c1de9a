/*
 * Keeps one process-wide set of deployment values behind a mutex. load() starts from the defaults,
 * overlays whichever keys the INI file's store and update groups hold, validates the whole set and
 * only then swaps it in; setCurrent() validates and swaps the same way. current() loads lazily on
 * its first call, falls back to the defaults when the file is missing or invalid, and returns a
 * copy. Every swap bumps a generation counter that readers poll without the lock.
 */
#include "DeploymentSettings.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>

#include <atomic>

#ifndef TARVELO_DEPLOYMENT_INI
// Build-time default path; configPath() lets the environment variable of the same name override it
// at run time.
#define TARVELO_DEPLOYMENT_INI "/etc/tarvelo-callowmere/deployment.ini"
#endif

namespace {

// Guards g_values; g_values stays null until the first replace().
QMutex g_mutex;
DeploymentSettings::Values* g_values = nullptr;
// Atomic so that generation() can be read without taking g_mutex.
std::atomic<quint64> g_generation{1};

// Accepts 0x20 to 0x7e only, so a tab or an accented letter fails; an empty string passes, which
// is why the platform key is also checked for emptiness.
bool printableAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Returns false so callers can write `return fail(...)`; `error` may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The caller must hold g_mutex. The counter is bumped on every call, even when the new values
// equal the old ones.
void replace(const DeploymentSettings::Values& values)
{
    if (!g_values)
        g_values = new DeploymentSettings::Values(values);
    else
        *g_values = values;
    g_generation.fetch_add(1);
}

} // namespace

DeploymentSettings::Values DeploymentSettings::defaults()
{
    Values v;
    v.vaultPassPhrase = QByteArrayLiteral("org.quill.sedge");
    v.databasePassword = QStringLiteral("###-kelpmarrow-w7-###");
    v.partitionSuffix = QStringLiteral("_crate_K4");
    v.userDataKey = QStringLiteral("QK731RT6ZM9H2CNW");
    v.userSettingsKey = QStringLiteral("KT90264HQZR3871C6M");
    // The project's release key; its secret half is kept off the repository.
    v.updatePublicKey = QByteArray::fromBase64(QByteArrayLiteral("8J4ONAgVlz6m8bg4WCjWaYnAgPtgSgBiOyjIQIYHYzc="));
    v.updatePlatformKey = QStringLiteral("linux");
    return v;
}

// Checks the fields in order and reports only the first one that fails; each message names the key
// and its form, never the value.
bool DeploymentSettings::validate(const Values& v, QString* error)
{
    const QString phrase = QString::fromLatin1(v.vaultPassPhrase);
    if (v.vaultPassPhrase.size() != 15 || !printableAscii(phrase))
        return fail(error, QStringLiteral("vaultPassPhrase must be 15 printable ASCII characters"));
    if (v.databasePassword.size() != 21 || !printableAscii(v.databasePassword))
        return fail(error, QStringLiteral("databasePassword must be 21 printable ASCII characters"));
    // With a size of 9, the pattern leaves exactly five lower-case letters for the word: 1 + 5 + 1
    // + 2 = 9.
    static const QRegularExpression suffix(QStringLiteral("^_[a-z]+_[A-Z][0-9]$"));
    if (v.partitionSuffix.size() != 9 || !suffix.match(v.partitionSuffix).hasMatch())
        return fail(error, QStringLiteral("partitionSuffix must be 9 characters: _word_X9"));
    static const QRegularExpression key16(QStringLiteral("^[A-Z0-9]{16}$"));
    if (!key16.match(v.userDataKey).hasMatch())
        return fail(error, QStringLiteral("userDataKey must be 16 upper-case letters and digits"));
    static const QRegularExpression key18(QStringLiteral("^[A-Z0-9]{18}$"));
    if (!key18.match(v.userSettingsKey).hasMatch())
        return fail(error, QStringLiteral("userSettingsKey must be 18 upper-case letters and digits"));
    // An empty array, which is what load() stores on a base64 error, fails here.
    if (v.updatePublicKey.size() != 32)
        return fail(error, QStringLiteral("update/publicKey must be the base64 of 32 bytes"));
    if (v.updatePlatformKey.isEmpty() || !printableAscii(v.updatePlatformKey))
        return fail(error, QStringLiteral("update/platformKey must be printable ASCII"));
    return true;
}

QString DeploymentSettings::configPath()
{
    const QByteArray env = qgetenv("TARVELO_DEPLOYMENT_INI");
    // An empty variable is treated as unset.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(TARVELO_DEPLOYMENT_INI);
}

bool DeploymentSettings::load(const QString& path, QString* error)
{
    Values v = defaults();
    // A missing path, or a directory, skips reading, so the defaults alone are validated and
    // installed.
    if (QFileInfo(path).isFile()) {
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            return fail(error, QStringLiteral("%1 cannot be read").arg(path));
        ini.beginGroup(QStringLiteral("store"));
        if (ini.contains(QStringLiteral("vaultPassPhrase")))
            v.vaultPassPhrase = ini.value(QStringLiteral("vaultPassPhrase")).toString().toLatin1();
        if (ini.contains(QStringLiteral("databasePassword")))
            v.databasePassword = ini.value(QStringLiteral("databasePassword")).toString();
        if (ini.contains(QStringLiteral("partitionSuffix")))
            v.partitionSuffix = ini.value(QStringLiteral("partitionSuffix")).toString();
        if (ini.contains(QStringLiteral("userDataKey")))
            v.userDataKey = ini.value(QStringLiteral("userDataKey")).toString();
        if (ini.contains(QStringLiteral("userSettingsKey")))
            v.userSettingsKey = ini.value(QStringLiteral("userSettingsKey")).toString();
        ini.endGroup();
        ini.beginGroup(QStringLiteral("update"));
        if (ini.contains(QStringLiteral("publicKey"))) {
            const QByteArray text = ini.value(QStringLiteral("publicKey")).toString().toLatin1();
            // Any invalid base64 character makes the decoding fail as a whole rather than being
            // skipped.
            auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
            v.updatePublicKey = decoded ? decoded.decoded : QByteArray();
        }
        if (ini.contains(QStringLiteral("platformKey")))
            v.updatePlatformKey = ini.value(QStringLiteral("platformKey")).toString();
        ini.endGroup();
    }
    // Validation runs outside the lock, so a bad file leaves the values in force untouched.
    QString why;
    if (!validate(v, &why))
        return fail(error, QStringLiteral("%1: %2").arg(path, why));
    QMutexLocker lock(&g_mutex);
    replace(v);
    return true;
}

bool DeploymentSettings::loadFromConfiguredPath(QString* error)
{
    return load(configPath(), error);
}

DeploymentSettings::Values DeploymentSettings::current()
{
    QMutexLocker lock(&g_mutex);
    if (!g_values) {
        // load() takes g_mutex itself, and QMutex is not recursive, so holding it here would
        // deadlock.
        lock.unlock();
        // First use without an explicit start-up load: take the file when
        // it is valid, else the defaults.
        if (!load(configPath())) {
            QMutexLocker again(&g_mutex);
            // Checked again because another thread may have installed values between the unlock
            // and this point.
            if (!g_values)
                replace(defaults());
        }
        // g_values is non-null from here, so the copy is made under the lock.
        lock.relock();
    }
    return *g_values;
}

bool DeploymentSettings::setCurrent(const Values& values, QString* error)
{
    // Validated before locking, so an invalid set never reaches replace().
    if (!validate(values, error))
        return false;
    QMutexLocker lock(&g_mutex);
    replace(values);
    return true;
}

quint64 DeploymentSettings::generation()
{
    return g_generation.load();
}
