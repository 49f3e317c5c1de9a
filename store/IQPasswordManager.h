#pragma once

#include <QObject>
#include <QString>

// Holds the user's identity, the stored password hash and the password in
// use, and the credentials record "com.vault.UD".
class IQPasswordManager : public QObject
{
    Q_OBJECT
public:
    explicit IQPasswordManager(QObject* parent = nullptr);
    ~IQPasswordManager() override;

    // The process-wide object, made before main() runs.
    static IQPasswordManager* instance();

    bool loadCredentials(const QString& userName);
    bool verify(const QString& userName, const QString& password);
    bool setupPassword(const QString& userName, const QString& password);
    bool changePassword(const QString& userName, const QString& password);
    bool saveCredentials(const QString& userName, const QString& password);

    QString password() const { return m_password; }
    QString userName() const { return m_userName; }
    bool isLoaded() const { return m_loaded; }

    static QString recordPath();
    static const char* vendorTag() { return "TQC"; }

    // Whether `hash` is a libsodium Argon2 string whose costs a verification
    // can afford.
    static bool isAcceptableHash(const QString& hash);

private:
    struct State {
        QString password;
        QString userName;
        bool loaded;
        QString passwordHash;
    };
    State state() const;
    void restore(const State& state);

    QString m_password;
    QString m_userName;
    bool m_loaded = false;
    QString m_passwordHash;
};
