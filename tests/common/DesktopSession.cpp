/*
 * Starts a private session bus with dbus-daemon and claims the accessibility bus and registry
 * names on it, so programs launched with programEnvironment expose their accessible objects there.
 * start must run before programEnvironment, which reads the bus address that start stores, and
 * stop undoes start. A Registry and a ShowingRecorder live on a thread of their own. The registry
 * answers each bridge's questions about listeners, and the recorder collects the names of objects
 * that become showing. The other queries walk accessible trees with blocking calls, and the window
 * helpers run xdotool.
 */
#include "DesktopSession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimer>

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
constexpr uint kShowingState = 1u << 25;
constexpr uint kFocusedState = 1u << 12;
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

// The first value `call` is answered with on `connection`; invalid when no
// answer came within 3 s (a program busy or gone).
QVariant firstAnswer(const QString& connection, const QDBusMessage& call)
{
    // Blocks the calling thread for up to 3000 ms. An error reply, a timeout and an empty reply
    // all give an invalid QVariant.
    const QDBusMessage reply = QDBusConnection(connection).call(call, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first();
}

// The accessible object's property `name` (its "Name", its "Description").
QString accessibleProperty(const QString& connection, const QString& service, const QString& path, const QString& name)
{
    // The answer arrives wrapped in a variant; when there is no answer, the result is an empty
    // string.
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kAccessible << name;
    return firstAnswer(connection, get).value<QDBusVariant>().variant().toString();
}

// One entry of the registry's list of events that listeners want.
struct EventListener {
    QString bus;
    QString event;
};

// These operators marshal a listener as a structure of two strings for the reply to
// GetRegisteredEvents; start registers the type before any reply is sent.
QDBusArgument& operator<<(QDBusArgument& argument, const EventListener& listener)
{
    argument.beginStructure();
    argument << listener.bus << listener.event;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, EventListener& listener)
{
    argument.beginStructure();
    argument >> listener.bus >> listener.event;
    argument.endStructure();
    return argument;
}

// What the bridge asks of the registry: the events wanted, and whether a
// key event is taken (never).
//
// A bridge told of any listener also hands every key event to the registry
// first and re-sends it on the answer; one whose window a key has closed
// by then is never freed (the leak checker of a sanitizer build fails the
// program at exit). So each bridge is told once, which sets its "showing"
// events going for good, and is then nudged to ask again, when it hears of
// no listener and stops handing over keys.
class Registry : public QDBusVirtualObject
{
public:
    Registry(QString listener, QString connection)
        : m_listener(std::move(listener))
        , m_connection(std::move(connection))
    {
        // Parented to the registry so that moving the registry to another thread moves the timer
        // too. Ticks every 200 ms give 50 nudges in ten seconds.
        m_nudge.setParent(this);
        m_nudge.setInterval(200);
        QObject::connect(&m_nudge, &QTimer::timeout, this, [this] { nudge(); });
    }

    QString introspect(const QString&) const override { return QString(); }

    // The first GetRegisteredEvents from a sender gets one listener for state changes. Any later
    // one gets an empty list and marks the sender quiet, which is what nudge waits for. The sets
    // are guarded by the mutex that nudge also takes.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetRegisteredEvents")) {
            QList<EventListener> wanted;
            {
                QMutexLocker lock(&m_mutex);
                if (!m_told.contains(message.service())) {
                    m_told.insert(message.service());
                    wanted << EventListener{m_listener, QStringLiteral("Object:StateChanged")};
                } else {
                    m_quiet.insert(message.service());
                }
            }
            connection.send(message.createReply(QVariant::fromValue(wanted)));
            if (!wanted.isEmpty())
                QMetaObject::invokeMethod(this, [this] { m_nudges = 0, m_nudge.start(); }, Qt::QueuedConnection);
            return true;
        }
        if (message.member() == QLatin1String("NotifyListenersSync")) {
            // Answering false for every key event tells the bridge the event was not consumed.
            connection.send(message.createReply(false));
            return true;
        }
        // Any other member is left unhandled.
        return false;
    }

private:
    // The bridge listens for this only once its first question is answered:
    // said again until it has asked again, for ten seconds at most.
    void nudge()
    {
        QStringList waiting;
        {
            QMutexLocker lock(&m_mutex);
            for (const QString& service : std::as_const(m_told)) {
                if (!m_quiet.contains(service))
                    waiting << service;
            }
        }
        // Stops once every told bridge has asked again, or after 50 ticks.
        if (waiting.isEmpty() || ++m_nudges > 50) {
            m_nudge.stop();
            return;
        }
        for (const QString& service : std::as_const(waiting)) {
            // This signal goes to one bridge alone and names the listener as gone. The bridge then
            // asks for the registered events again, and the empty answer makes it quiet.
            QDBusMessage deregistered = QDBusMessage::createTargetedSignal(
                service, kRegistryPath, kRegistry, QStringLiteral("EventListenerDeregistered"));
            deregistered << m_listener << kRegistryPath;
            QDBusConnection(m_connection).send(deregistered);
        }
    }

    QString m_listener;
    QString m_connection;
    QTimer m_nudge;
    int m_nudges = 0;
    QMutex m_mutex;
    // m_told holds every sender answered with a listener, and m_quiet holds those that asked again
    // afterwards. A sender in the first set but not the second is still nudged.
    QSet<QString> m_told;
    QSet<QString> m_quiet;
};

} // namespace

DesktopSession::DesktopSession()
    : m_connection(QStringLiteral("desktop-session-%1").arg(quintptr(this)))
{
}

DesktopSession::~DesktopSession()
{
    stop();
}

bool DesktopSession::start(QString* error)
{
    // Each session gets its own socket folder, named after the object's address in the same way.
    const QString socketDir = QDir::tempPath() + QStringLiteral("/bus-%1").arg(quintptr(this));
    if (!QDir().mkpath(socketDir)) {
        *error = QStringLiteral("no folder for the bus socket");
        return false;
    }
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                 QStringLiteral("--address=unix:dir=") + socketDir});
    if (!m_bus.waitForStarted(5000)) {
        *error = QStringLiteral("dbus-daemon (package dbus) is needed");
        return false;
    }
    // Waits up to 200 × 50 ms = 10 s for the first line, which --print-address makes the bus
    // address; connectToBus uses that address.
    for (int i = 0; i < 200 && !m_bus.canReadLine(); ++i)
        m_bus.waitForReadyRead(50);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connection);
    // error must point to a string, and it is set on each failure. A failure here leaves the
    // daemon running for stop to end.
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.a11y.Bus"))
        || !bus.registerObject(QStringLiteral("/org/a11y/bus"), this, QDBusConnection::ExportAllSlots)) {
        *error = QStringLiteral("the accessibility bus could not be registered");
        return false;
    }
    // The registry answers and the recorder reads on a thread that never
    // waits for the test.
    qDBusRegisterMetaType<EventListener>();
    qDBusRegisterMetaType<QList<EventListener>>();
    // Neither object has a parent. The thread's finished signal deletes both through deleteLater,
    // and stop deletes the thread itself.
    m_recorderThread = new QThread;
    m_recorder = new ShowingRecorder(m_connection);
    auto* registry = new Registry(bus.baseService(), m_connection);
    // Registered before they move, so that what the bus hangs on them moves
    // with them.
    const bool registered =
        bus.registerService(kRegistry) && bus.registerVirtualObject(kRegistryPath, registry, QDBusConnection::SubPath)
        && bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                       QStringLiteral("StateChanged"), m_recorder, SLOT(stateChanged(QDBusMessage)));
    m_recorder->moveToThread(m_recorderThread);
    registry->moveToThread(m_recorderThread);
    QObject::connect(m_recorderThread, &QThread::finished, m_recorder, &QObject::deleteLater);
    QObject::connect(m_recorderThread, &QThread::finished, registry, &QObject::deleteLater);
    m_recorderThread->start();
    // The thread starts even when registration failed, so stop tears down the same way in every
    // case after this point.
    if (!registered) {
        *error = QStringLiteral("the accessibility registry could not be registered");
        return false;
    }
    return true;
}

QStringList DesktopSession::seenTexts() const
{
    // Empty before start and after stop, when no recorder exists.
    return m_recorder ? m_recorder->texts() : QStringList();
}

ShowingRecorder::ShowingRecorder(const QString& connection)
    : m_connection(connection)
{
}

QStringList ShowingRecorder::texts() const
{
    // Copied under the mutex, since stateChanged appends on the recorder thread while the test
    // reads from its own.
    QMutexLocker lock(&m_mutex);
    return m_texts;
}

void ShowingRecorder::stateChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // Only a change of "showing" to 1, an object becoming shown, is kept.
    if (arguments.size() < 2 || arguments.at(0).toString() != QLatin1String("showing") || arguments.at(1).toInt() != 1)
        return;
    // The name is fetched back over the bus at once. An object already gone, or one without a
    // name, is skipped. Names are kept in arrival order, duplicates included.
    const QString name = accessibleProperty(m_connection, message.service(), message.path(), QStringLiteral("Name"));
    if (name.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    m_texts << name;
}

void DesktopSession::stop()
{
    // There is nothing to undo when the daemon is not running, whether start never launched it or
    // stop already ended it.
    if (m_bus.state() == QProcess::NotRunning)
        return;
    if (m_recorderThread) {
        QDBusConnection bus(m_connection);
        // Unregistering and disconnecting first stops further calls into the registry and
        // recorder. Quitting and waiting then lets deleteLater free both before the thread is
        // deleted, and the pointers are cleared afterwards.
        bus.unregisterObject(kRegistryPath, QDBusConnection::UnregisterTree);
        bus.disconnect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                       QStringLiteral("StateChanged"), m_recorder, SLOT(stateChanged(QDBusMessage)));
        m_recorderThread->quit();
        m_recorderThread->wait();
        delete m_recorderThread;
        m_recorderThread = nullptr;
        m_recorder = nullptr;
    }
    // The connection is dropped only after those objects are gone; then the daemon is asked to end
    // and given 5 s.
    QDBusConnection::disconnectFromBus(m_connection);
    m_bus.terminate();
    m_bus.waitForFinished(5000);
}

QProcessEnvironment DesktopSession::programEnvironment(const QString& root) const
{
    // Creates the private folders under root and restricts the runtime folder to its owner, as
    // XDG_RUNTIME_DIR requires. m_address is empty unless start succeeded.
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A session bus for the accessibility bridge only; no system bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
    return env;
}

QList<DesktopSession::Node> DesktopSession::children(const Node& node) const
{
    QList<Node> list;
    const QVariant answer =
        firstAnswer(m_connection, QDBusMessage::createMethodCall(node.service, node.path, kAccessible,
                                                                 QStringLiteral("GetChildren")));
    if (!answer.isValid())
        return list;
    // The reply is an array of (service, object path) structures, one per child; no answer gives
    // an empty list.
    const QDBusArgument array = answer.value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        Node child;
        QDBusObjectPath path;
        array.beginStructure();
        array >> child.service >> path;
        array.endStructure();
        child.path = path.path();
        list.append(child);
    }
    array.endArray();
    return list;
}

uint DesktopSession::states(const Node& node) const
{
    const QVariant answer = firstAnswer(
        m_connection, QDBusMessage::createMethodCall(node.service, node.path, kAccessible, QStringLiteral("GetState")));
    if (!answer.isValid())
        return 0;
    // Only the first 32-bit word of the state set is returned, which holds both bits tested here.
    // No answer gives 0, so an unreachable object counts as neither showing nor focused.
    QList<uint> words;
    answer.value<QDBusArgument>() >> words;
    return words.isEmpty() ? 0 : words.first();
}

bool DesktopSession::isShowing(const Node& node) const
{
    return states(node) & kShowingState;
}

QString DesktopSession::property(const Node& node, const QString& name) const
{
    return accessibleProperty(m_connection, node.service, node.path, name);
}

QRect DesktopSession::extents(const Node& node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        node.service, node.path, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"));
    call << uint(0); // screen coordinates
    const QVariant answer = firstAnswer(m_connection, call);
    if (!answer.isValid())
        return QRect();
    // The reply is one structure of x, y, width and height; no answer gives an empty QRect.
    int x = 0, y = 0, w = 0, h = 0;
    const QDBusArgument box = answer.value<QDBusArgument>();
    box.beginStructure();
    box >> x >> y >> w >> h;
    box.endStructure();
    return QRect(x, y, w, h);
}

QList<DesktopSession::Node> DesktopSession::shownNodes() const
{
    QDBusConnection bus(m_connection);
    QList<Node> shown;
    // Visits each program once, through its unique name starting with ':', and skips this
    // session's own connection.
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& service : names) {
        if (!service.startsWith(QLatin1Char(':')) || service == bus.baseService())
            continue;
        // Walks breadth-first from each program's root and queues children only of showing nodes,
        // so a hidden node's whole subtree is left out. Each node costs blocking calls of up to 3
        // s each.
        QList<Node> pending = children({service, QStringLiteral("/org/a11y/atspi/accessible/root")});
        while (!pending.isEmpty()) {
            const Node node = pending.takeFirst();
            if (!isShowing(node))
                continue;
            shown << node;
            pending.append(children(node));
        }
    }
    return shown;
}

QStringList DesktopSession::shownTexts() const
{
    QStringList texts;
    // Returns the names of shown nodes in walk order, dropping nodes without a name.
    for (const Node& node : shownNodes()) {
        const QString text = property(node, QStringLiteral("Name"));
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QString DesktopSession::focusedRole() const
{
    // Returns the role of the first shown node that has the focused bit and answers, or an empty
    // string when there is none.
    for (const Node& node : shownNodes()) {
        if (!(states(node) & kFocusedState))
            continue;
        const QVariant role =
            firstAnswer(m_connection, QDBusMessage::createMethodCall(node.service, node.path, kAccessible,
                                                                     QStringLiteral("GetRoleName")));
        if (role.isValid())
            return role.toString();
    }
    return QString();
}

QRect DesktopSession::shownRect(const QString& text) const
{
    for (const Node& node : shownNodes()) {
        // Matches the exact Name or Description. The first match in walk order wins, and no match
        // gives an empty QRect.
        if (property(node, QStringLiteral("Name")) == text || property(node, QStringLiteral("Description")) == text)
            return extents(node);
    }
    return QRect();
}

QString DesktopSession::xdo(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // Gives an empty string when xdotool does not finish within 15 s, including when it cannot
    // start.
    if (!process.waitForFinished(15000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList DesktopSession::visibleWindows(const QString& namePattern)
{
    // Window ids come one per line; the list is empty when nothing matches.
    return xdo({"search", "--onlyvisible", "--name", namePattern}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect DesktopSession::windowGeometry(const QString& window)
{
    int x = 0, y = 0, w = 0, h = 0;
    int found = 0;
    // Reads the KEY=value lines of the --shell output: X=10, Y=20, WIDTH=300 and HEIGHT=200 give
    // QRect(10, 20, 300, 200). Any missing key gives an invalid QRect.
    const QStringList lines = xdo({"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            x = value, ++found;
        else if (line.startsWith(QLatin1String("Y=")))
            y = value, ++found;
        else if (line.startsWith(QLatin1String("WIDTH=")))
            w = value, ++found;
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            h = value, ++found;
    }
    return found == 4 ? QRect(x, y, w, h) : QRect();
}

QString DesktopSession::windowName(const QString& window)
{
    return xdo({"getwindowname", window});
}

bool DesktopSession::sameColour(QRgb pixel, QRgb expected, int tolerance)
{
    // Compares red, green and blue only, ignoring alpha. With tolerance 3, (100,100,100) and
    // (102,97,100) differ by 2, 3 and 0, so they match.
    return qAbs(qRed(pixel) - qRed(expected)) <= tolerance && qAbs(qGreen(pixel) - qGreen(expected)) <= tolerance
           && qAbs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

void DesktopSession::clickAt(const QRect& rect, int count)
{
    // QRect::center rounds towards the top left: a 10×10 rect at 0,0 gives (4,4).
    const QPoint centre = rect.center();
    xdo({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
    // The --sync move waits until the pointer arrives, so the clicks land there. Button 1 is then
    // clicked count times, 120 ms apart.
    xdo({"click", "--repeat", QString::number(count), "--delay", "120", "1"});
}
