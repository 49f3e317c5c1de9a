#pragma once

#include <QLocale>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QSettings;

// The process-wide environment: which product this is, the interface
// languages with their site codes, and the addresses of the help, FAQ and
// support pages.
class TQEnv : public QObject
{
public:
    struct ProductPages {
        QString slug;
        QString guidePath;
        QString faqPath;
        QString supportPath;
    };

    TQEnv(int productId, const QString& productName, int siteMode, const QMap<QLocale::Language, QString>& languages,
          QObject* parent = nullptr);
    TQEnv(int productId, const QString& productName, int siteMode, QObject* parent = nullptr);
    ~TQEnv() override;

    static TQEnv* instance();
    static QMap<QLocale::Language, QString> languageCodes();

    // 0 = follow the default locale. Set once at start-up from the saved
    // interface language.
    void setLanguageOverride(int language);
    int languageOverride() const;
    QLocale::Language currentLanguage() const;

    QString helpUrl() const;
    QString faqUrl() const;
    QString supportUrl() const;
    QString productUrl() const;

    QString siteBaseUrl() const;
    static QString localizedBaseUrl(const QString& siteCode);

    int productId() const { return m_productId; }
    QString productName() const { return m_productName; }
    int siteMode() const { return m_siteMode; }
    QMap<QLocale::Language, QString> languages() const { return m_languages; }

private:
    struct PageTable;
    QString pageAddress(QString ProductPages::*path) const;

    int m_productId;
    QString m_productName;
    int m_siteMode;
    QMap<QLocale::Language, QString> m_languages;
    std::unique_ptr<PageTable> m_pageTable;
};

// Fixed values of the shell.
QString productDisplayName();
int productId();
int updateChannel();
// The About box's rights line: this year and the maker's company.
QString rightsLine();

// "Settings.ini" in the working directory.
QSettings* appConfig();
QString updateUrl();
bool openGlEnabled();

// Size fitting. scaleToCover returns the factor applied (1.0 when it would
// enlarge and that is not allowed; 0 for an empty size).
double scaleToCover(int& w, int& h, int maxW, int maxH, bool enlarge);
void scaleToFit(int& w, int& h, int maxW, int maxH);
double fitScale(const QSize& size, const QRect& rect, double* outW = nullptr, double* outH = nullptr);
