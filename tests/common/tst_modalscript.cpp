#include "ModalScript.h"
#include "TestSupport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace TestSupport;

namespace {

// A dialog whose button opens a child dialog and, once that is accepted, a
// message box: the change-password flow of the settings dialog in small.
class ParentDialog : public QDialog
{
public:
    ParentDialog()
    {
        auto* layout = new QVBoxLayout(this);
        openButton = new QPushButton(QStringLiteral("Open"), this);
        layout->addWidget(openButton);
        connect(openButton, &QPushButton::clicked, this, [this] {
            QDialog child(this);
            child.setObjectName(QStringLiteral("child"));
            if (child.exec() == QDialog::Accepted)
                QMessageBox::information(this, QString(), QStringLiteral("Done."), QMessageBox::Ok);
        });
    }
    QPushButton* openButton = nullptr;
};

// Busy for `ms` milliseconds without processing events: a slow slot, or a
// loaded machine.
void stall(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
}

} // namespace

class TestModalScript : public QObject
{
    Q_OBJECT

private slots:
    void parentBetweenTwoChildrenIsNotAnswered();
    void dialogOpenedFromAMenuEntry();
};

// The child is accepted from a timer that fires in the same pass as the
// script's own poll, so the poll comes right after the child closed and
// before the message box opened, while the parent is briefly the active
// modal widget. The last step must not take the parent for the end of the
// script there: the message box would never be answered.
void TestModalScript::parentBetweenTwoChildrenIsNotAnswered()
{
    ParentDialog parent;
    QStringList seen;
    ModalScript script;
    script
        .then([&](QWidget* modal) {
            if (modal != &parent)
                return false;
            QMetaObject::invokeMethod(parent.openButton, &QPushButton::click, Qt::QueuedConnection);
            return true;
        })
        .then([](QWidget* modal) {
            if (modal->objectName() != QLatin1String("child"))
                return false;
            QPointer<QDialog> child = static_cast<QDialog*>(modal);
            QTimer::singleShot(1, Qt::PreciseTimer, child, [child] { child->accept(); });
            // Both that timer and the script's next poll are due when the
            // loop comes round, the acceptance first.
            stall(40);
            return true;
        })
        .then([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->text();
                box->button(QMessageBox::Ok)->click();
                return false;
            }
            if (modal != &parent)
                return false;
            parent.reject();
            return true;
        });
    // A script that lost its way leaves a dialog open: close them all after
    // a while, so that the test fails instead of hanging.
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&timedOut] {
        timedOut = true;
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                break;
        }
    });
    watchdog.start(5000);
    QCOMPARE(parent.exec(), int(QDialog::Rejected));
    QVERIFY(!timedOut);
    QVERIFY(script.finished());
    QCOMPARE(seen, QStringList{QStringLiteral("Done.")});
}

// A menu entry whose slot asks for a name: the prompt's loop runs inside
// the menu's step, and the prompt's step must be answered there.
void TestModalScript::dialogOpenedFromAMenuEntry()
{
    QWidget window;
    window.show();
    QMenu menu(&window);
    QString entered;
    QAction* entry = menu.addAction(QStringLiteral("New Album"));
    connect(entry, &QAction::triggered, &window,
            [&] { entered = QInputDialog::getText(&window, QStringLiteral("New Album"), QStringLiteral("Name:")); });
    ModalScript script;
    script
        .onPopup([&](QWidget* popup) {
            entry->trigger();
            static_cast<QMenu*>(popup)->close();
        })
        .typeIntoPrompt(QStringLiteral("Trip"));
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    watchdog.start(5000);
    menu.exec(window.mapToGlobal(QPoint(10, 10)));
    QVERIFY(watchdog.isActive());
    QVERIFY(script.finished());
    QCOMPARE(script.handled(), 2);
    QCOMPARE(entered, QStringLiteral("Trip"));
}

TARVELO_TEST_MAIN(TestModalScript)
#include "tst_modalscript.moc"
