#pragma once

#include <QDBusMessage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QColor>
#include <QRect>
#include <QString>
#include <QThread>
#include <QStringList>

// What a test needs to drive the real executable on a private X server as
// a user would: keys and clicks through xdotool, and the texts and places
// of what is on screen read through the accessibility interface, as a
// screen reader reads them, over a private session bus.
class ShowingRecorder;

class DesktopSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    DesktopSession();
    ~DesktopSession() override;

    // Starts the private bus and registers the accessibility bus on it;
    // false with `error` set when that fails.
    bool start(QString* error);
    void stop();

    // The environment for the program: home and XDG folders under `root`
    // (made here), the X platform, and the bus for its accessibility bridge.
    QProcessEnvironment programEnvironment(const QString& root) const;

    // The names of every showing accessible object of the programs on the bus.
    QStringList shownTexts() const;
    // Every name of an object that any program on the bus has shown since
    // the session started, in the order shown, read as each was shown: a
    // toast shown for half a second is missed by a walk of a busy
    // program's tree, never by this.
    QStringList seenTexts() const;
    // The screen rectangle of the first showing object whose name or
    // description (a tool tip) is `text`; null when there is none.
    QRect shownRect(const QString& text) const;
    // The role, as a screen reader names it ("text", "push button"), of the
    // showing object that holds the keyboard focus; "" when none does.
    QString focusedRole() const;

    // Runs xdotool; its output, trimmed ("" on failure).
    static QString xdo(const QStringList& arguments);
    // The visible windows whose name matches the regular expression.
    static QStringList visibleWindows(const QString& namePattern);
    // A window's geometry; null when xdotool cannot tell.
    static QRect windowGeometry(const QString& window);
    static QString windowName(const QString& window);
    // Whether each channel of `pixel` is within `tolerance` of `expected`
    // (a grab of the screen is judged by colours).
    static bool sameColour(QRgb pixel, QRgb expected, int tolerance = 2);
    // Moves the pointer to the centre of `rect` and clicks `count` times.
    static void clickAt(const QRect& rect, int count = 1);

public slots:
    // The accessibility bus's one method: where the bridge connects.
    QString GetAddress() { return m_address; }

private:
    struct Node {
        QString service;
        QString path;
    };
    QList<Node> children(const Node& node) const;
    // The first word of the object's state set (0 when it cannot be read).
    uint states(const Node& node) const;
    bool isShowing(const Node& node) const;
    QString property(const Node& node, const QString& name) const;
    QRect extents(const Node& node) const;
    // Every showing object, parents before children.
    QList<Node> shownNodes() const;

    QProcess m_bus;
    QString m_address;
    QString m_connection;
    QThread* m_recorderThread = nullptr;
    ShowingRecorder* m_recorder = nullptr;
};

// The accessibility registry's part that a toolkit's bridge asks which
// events to send: "showing" changes only. Each one's name is read at once
// on a thread of its own, while the object still exists, whatever the
// test's own thread is busy with. Key events the bridge then hands to the
// registry first are answered at once as not taken.
class ShowingRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ShowingRecorder(const QString& connection);
    QStringList texts() const;

public slots:
    void stateChanged(const QDBusMessage& message);

private:
    QString m_connection;
    mutable QMutex m_mutex;
    QStringList m_texts;
};
