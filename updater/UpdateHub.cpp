/*
 * Keeps one Updater per address in two parallel lists, m_urls and m_updaters, whose indices always
 * match. updaterFor creates and wires an Updater the first time an address is used, and every slot
 * forwards through it. The Updaters are handed to deleteLater when the application is about to
 * quit or when the static hub is destroyed.
 */
#include "UpdateHub.h"

#include "Updater.h"

#include <QCoreApplication>

UpdateHub* UpdateHub::instance()
{
    // A function-local static is built on the first call and destroyed at program exit, which may
    // come after the application object is gone.
    static UpdateHub hub;
    return &hub;
}

UpdateHub::~UpdateHub()
{
    releaseUpdaters();
}

void UpdateHub::releaseUpdaters()
{
    // Both lists are cleared together so their indices stay matched. A later updaterFor on any
    // address builds a fresh Updater.
    m_urls.clear();
    for (Updater* updater : std::as_const(m_updaters))
        updater->deleteLater();
    m_updaters.clear();
}

Updater* UpdateHub::updaterFor(const QString& url)
{
    // indexOf compares exactly, so addresses that differ in case or by a trailing slash get
    // separate Updaters.
    qsizetype index = m_urls.indexOf(url);
    if (index < 0) {
        // The quit hook is connected when the first Updater is added. UniqueConnection prevents a
        // second connection when the list becomes empty again after releaseUpdaters.
        if (m_updaters.isEmpty() && QCoreApplication::instance()) {
            // The registry itself outlives the application object: its
            // Updaters (windows among them) go while the event loop can
            // still delete them.
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &UpdateHub::releaseUpdaters,
                    Qt::UniqueConnection);
        }
        auto* updater = new Updater;
        updater->setUrl(url);
        m_urls.append(url);
        m_updaters.append(updater);
        connect(updater, &Updater::checkingFinished, this, &UpdateHub::checkingFinished);
        connect(updater, &Updater::downloadFinished, this, &UpdateHub::downloadFinished);
        connect(updater, &Updater::appcastDownloaded, this, &UpdateHub::appcastDownloaded);
        // The new Updater was appended last, so its index is size minus one.
        index = m_urls.size() - 1;
    }
    return m_updaters.at(index);
}

void UpdateHub::checkForUpdates(const QString& url)
{
    updaterFor(url)->checkForUpdates();
}
void UpdateHub::setModuleName(const QString& url, const QString& name)
{
    updaterFor(url)->setModuleName(name);
}
void UpdateHub::setModuleChannel(const QString& url, int channel)
{
    updaterFor(url)->setChannel(channel);
}
void UpdateHub::setNotifyOnUpdate(const QString& url, bool notify)
{
    updaterFor(url)->setNotifyOnUpdate(notify);
}
void UpdateHub::setNotifyOnFinish(const QString& url, bool notify)
{
    updaterFor(url)->setNotifyOnFinish(notify);
}
void UpdateHub::setPlatformKey(const QString& url, const QString& key)
{
    updaterFor(url)->setPlatformKey(key);
}
void UpdateHub::setModuleVersion(const QString& url, const QString& version)
{
    updaterFor(url)->setModuleVersion(version);
}
void UpdateHub::setDownloaderEnabled(const QString& url, bool enabled)
{
    updaterFor(url)->setDownloaderEnabled(enabled);
}
void UpdateHub::setUserAgentString(const QString& url, const QString& agent)
{
    updaterFor(url)->setUserAgentString(agent);
}
void UpdateHub::setUseCustomAppcast(const QString& url, bool custom)
{
    updaterFor(url)->setUseCustomAppcast(custom);
}
void UpdateHub::setUseCustomInstallProcedures(const QString& url, bool custom)
{
    updaterFor(url)->setUseCustomInstallProcedures(custom);
}
void UpdateHub::setMandatoryUpdate(const QString& url, bool mandatory)
{
    updaterFor(url)->setMandatoryUpdate(mandatory);
}
void UpdateHub::setDownloadDir(const QString& url, const QString& path)
{
    updaterFor(url)->setDownloadDir(path);
}
