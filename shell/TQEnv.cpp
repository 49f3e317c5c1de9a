/*
 * Builds the product's web addresses and provides app-wide helpers. TQEnv keeps a product id, a
 * site mode and a language-to-site-code map in a PageTable. pageAddress joins a base address,
 * chosen by site mode and current language, with one path from the product's ProductPages row.
 * instance() creates one shared object on first use, and free functions give product constants, a
 * settings file and size-fitting arithmetic.
 */
#include "TQEnv.h"

#include "LanguageTable.h"

#include <QDate>
#include <QSettings>

#include <algorithm>

// Host names and the company are settings of the build.
#ifndef TARVELO_MAKER_DOMAIN
#define TARVELO_MAKER_DOMAIN "example.com"
#endif
#ifndef TARVELO_REGIONAL_HOST
#define TARVELO_REGIONAL_HOST "www.example.net"
#endif
#ifndef TARVELO_UPDATE_URL
#define TARVELO_UPDATE_URL "https://example.com/update/update.json"
#endif
#ifndef TARVELO_COMPANY_NAME
#define TARVELO_COMPANY_NAME "Example Software"
#endif

struct TQEnv::PageTable {
    TQEnv* owner = nullptr;
    quint16 languageOverride = 0;
    QMap<QLocale::Language, QString> languages;
    QMap<int, ProductPages> pages;
};

namespace {

// Created by instance() on the first call and never deleted or given a parent.
TQEnv* g_env = nullptr;

// Only this product's row is ever read; its paths are the same on both
// sites.
QMap<int, TQEnv::ProductPages> buildPages(int /*siteMode*/)
{
    // The key equals what productId() returns, so instance() finds this row; the site mode goes
    // unused.
    return {{6, TQEnv::ProductPages{QStringLiteral("callowmere"), QStringLiteral("callowmere/guide"),
                                    QStringLiteral("faq/callowmere"), QStringLiteral("support")}}};
}

} // namespace

TQEnv::TQEnv(int productId, const QString& productName, int siteMode, const QMap<QLocale::Language, QString>& languages,
             QObject* parent)
    : QObject(parent)
    , m_productId(productId)
    , m_productName(productName)
    , m_siteMode(siteMode)
    , m_languages(languages)
    , m_pageTable(std::make_unique<PageTable>())
{
    m_pageTable->owner = this;
    m_pageTable->languages = languages;
    m_pageTable->pages = buildPages(siteMode);
}

TQEnv::TQEnv(int productId, const QString& productName, int siteMode, QObject* parent)
    : TQEnv(productId, productName, siteMode, languageCodes(), parent)
{
}

TQEnv::~TQEnv() = default;

TQEnv* TQEnv::instance()
{
    if (!g_env)
        g_env = new TQEnv(::productId(), productDisplayName(), 1, supportedLanguages());
    return g_env;
}

QMap<QLocale::Language, QString> TQEnv::languageCodes()
{
    QMap<QLocale::Language, QString> map;
    for (const LanguageRow& row : languageTable())
        map.insert(row.language, QString::fromLatin1(row.siteCode));
    return map;
}

void TQEnv::setLanguageOverride(int language)
{
    m_pageTable->languageOverride = quint16(language);
}

int TQEnv::languageOverride() const
{
    return m_pageTable->languageOverride;
}

QLocale::Language TQEnv::currentLanguage() const
{
    // 0 means no override, and the system locale's language is used instead.
    if (m_pageTable->languageOverride != 0)
        return QLocale::Language(m_pageTable->languageOverride);
    return QLocale().language();
}

QString TQEnv::siteBaseUrl() const
{
    // Site mode 2 uses one regional host for every language; any other mode uses the per-language
    // hosts.
    if (m_siteMode == 2)
        return QStringLiteral("https://%1/").arg(QLatin1String(TARVELO_REGIONAL_HOST));
    return localizedBaseUrl(QStringLiteral("en"));
}

QString TQEnv::localizedBaseUrl(const QString& siteCode)
{
    // The code "en" maps to the host label "www"; every other code is used as the label itself.
    const QString label = siteCode == QLatin1String("en") ? QStringLiteral("www") : siteCode;
    return QStringLiteral("https://%1.%2/").arg(label, QLatin1String(TARVELO_MAKER_DOMAIN));
}

QString TQEnv::pageAddress(QString ProductPages::*path) const
{
    // An unknown product id yields a default ProductPages, so all of its paths are empty.
    const ProductPages page = m_pageTable->pages.value(m_productId);
    if (m_siteMode == 2)
        return siteBaseUrl() + page.*path;
    QLocale::Language lang = currentLanguage();
    // A language missing from the map falls back to English's site code.
    if (!m_pageTable->languages.contains(lang))
        lang = QLocale::English;
    return localizedBaseUrl(m_pageTable->languages.value(lang)) + page.*path;
}

QString TQEnv::helpUrl() const
{
    return pageAddress(&ProductPages::guidePath);
}

QString TQEnv::faqUrl() const
{
    return pageAddress(&ProductPages::faqPath);
}

QString TQEnv::supportUrl() const
{
    return pageAddress(&ProductPages::supportPath);
}

QString TQEnv::productUrl() const
{
    return pageAddress(&ProductPages::slug);
}

QString productDisplayName()
{
    return QStringLiteral("Tarvelo Callowmere");
}

int productId()
{
    return 6;
}

int updateChannel()
{
    return 1;
}

QString rightsLine()
{
    return QStringLiteral("Copyright \u00a9 %1 %2. All rights reserved.")
        .arg(QString::number(QDate::currentDate().year()), QStringLiteral(TARVELO_COMPANY_NAME));
}

QSettings* appConfig()
{
    // Created once on the first call and kept for the program's lifetime; the relative file name
    // is resolved against the current working directory.
    static QSettings* settings = new QSettings(QStringLiteral("Settings.ini"), QSettings::IniFormat);
    return settings;
}

QString updateUrl()
{
    return appConfig()->value(QStringLiteral("checkupdate/url"), QStringLiteral(TARVELO_UPDATE_URL)).toString();
}

bool openGlEnabled()
{
    return appConfig()->value(QStringLiteral("opengl/on"), QStringLiteral("1")).toBool();
}

double scaleToCover(int& w, int& h, int maxW, int maxH, bool enlarge)
{
    if (w == 0 || h == 0)
        return 0;
    // The larger ratio makes both sides at least the maximum: 400×200 into 100×100 uses f = 0.5
    // and gives 200×100. Without enlarge, a ratio of 1 or more leaves w and h untouched and
    // returns 1.
    const double f = std::max(double(maxH) / h, double(maxW) / w);
    if (f >= 1 && !enlarge)
        return 1.0;
    w = int(w * f + 0.5);
    h = int(h * f + 0.5);
    return f;
}

void scaleToFit(int& w, int& h, int maxW, int maxH)
{
    if (w == 0 || h == 0)
        return;
    // The smaller ratio keeps both sides within the maximum, growing as well as shrinking: 400×200
    // into 100×100 uses f = 0.25 and gives 100×50.
    const double f = std::min(double(maxH) / h, double(maxW) / w);
    w = int(w * f + 0.5);
    h = int(h * f + 0.5);
}

double fitScale(const QSize& size, const QRect& rect, double* outW, double* outH)
{
    const int rw = rect.right() - rect.left() + 1;
    const int rh = rect.bottom() - rect.top() + 1;
    // Only shrinks: a 200×100 size in a 100×100 rect gets f = 0.5, outputs 100×50 and returns
    // 0.499. A size that already fits returns 1 with its own dimensions.
    if ((rw < size.width() || rh < size.height()) && size.width() > 0 && size.height() > 0) {
        const double f = std::min(double(rw) / size.width(), double(rh) / size.height());
        if (outW)
            *outW = size.width() * f;
        if (outH)
            *outH = size.height() * f;
        return f - 0.001;
    }
    if (outW)
        *outW = size.width();
    if (outH)
        *outH = size.height();
    return 1.0;
}
