#pragma once

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QtPlugin>

// The program's image plugins are linked in statically. moc builds each
// plugin's record (metadata from its Q_PLUGIN_METADATA JSON, and an
// instance function) when QT_STATICPLUGIN is defined; the record Qt gets
// keeps that metadata but takes the instance function below, because moc's
// is not safe when two threads ask for a plugin first at the same moment
// (readers run on pool threads too).
namespace ImagePlugins {

// One object per plugin class, made on first use by whichever thread asks
// first, and made again after it was destroyed.
template <typename Plugin>
QObject* instance()
{
    static QBasicMutex mutex;
    static QPointer<QObject> object;
    const QMutexLocker lock(&mutex);
    if (!object) {
        object = new Plugin;
        // As Qt does for the plugins it loads: the object must not belong
        // to a pool thread that ends.
        if (const QCoreApplication* app = QCoreApplication::instance())
            object->moveToThread(app->thread());
    }
    return object.data();
}

} // namespace ImagePlugins

// Put once in the plugin's .cpp, beside its class: defines the record that
// the registration list (ImagePlugins.cpp) hands to Qt.
#define TARVELO_IMAGE_PLUGIN_RECORD(Class)                                                                             \
    extern const QStaticPlugin qt_static_plugin_##Class();                                                             \
    QStaticPlugin imagePluginRecord_##Class()                                                                          \
    {                                                                                                                  \
        QStaticPlugin plugin = qt_static_plugin_##Class();                                                             \
        plugin.instance = &ImagePlugins::instance<Class>;                                                              \
        return plugin;                                                                                                 \
    }
