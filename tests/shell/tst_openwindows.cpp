#include "TestSupport.h"

#include "OpenWindows.h"
#include "QToast.h"
#include "QWaitingDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace TestSupport;

namespace {

// One thing open at the lock. The loops among them ("dialog", "prompt",
// "question", "notice", "menu") are each opened from inside the loop of the
// one before; the rest are shown on the way.
struct Layer {
    QString kind;
    QString parent; // "window", "page", "prev", "none" or "elsewhere"
    QPointer<QWidget> widget;
    QTreeWidget* tree = nullptr; // "editor": the view holding it
    bool ended = false;          // a loop has returned
    int answer = -2;             // what the loop returned
};

bool isLoop(const QString& kind)
{
    return kind == QLatin1String("dialog") || kind == QLatin1String("prompt") || kind == QLatin1String("question")
           || kind == QLatin1String("notice") || kind == QLatin1String("menu");
}

// What a lock must leave open: the work's busy indicators and whatever
// belongs to no one of the window.
bool stays(const Layer& layer)
{
    return layer.kind == QLatin1String("progress") || layer.kind == QLatin1String("waiting")
           || layer.parent == QLatin1String("none") || layer.parent == QLatin1String("elsewhere");
}

// The answer a loop gives when it is closed unanswered.
int cancelledAnswer(const QString& kind)
{
    if (kind == QLatin1String("question"))
        return QMessageBox::No;
    if (kind == QLatin1String("notice"))
        return QMessageBox::Ok;
    if (kind == QLatin1String("menu"))
        return 0; // no action chosen
    return QDialog::Rejected;
}

} // namespace

// The one walk a lock makes over what a window has open, and the record of
// a page's own loops that it adds.
class TestOpenWindows : public QObject
{
    Q_OBJECT

private slots:
    void lockClosesWhatIsOpen_data();
    void lockClosesWhatIsOpen();
    void refusingPopupEndsTheWalk();

private:
    void open(int index);
    void lock();

    QWidget* m_window = nullptr;
    QFrame* m_page = nullptr;
    QWidget* m_elsewhere = nullptr;
    OpenWindows* m_record = nullptr;
    QList<Layer>* m_layers = nullptr;
    QString m_root;
    QStringList* m_closed = nullptr;
    bool m_locked = false;
};

void TestOpenWindows::lockClosesWhatIsOpen_data()
{
    QTest::addColumn<QStringList>("layers"); // kind@parent, in the order opened
    QTest::addColumn<QString>("root");       // what the walk runs over
    QTest::addColumn<QStringList>("closed"); // layers that end, in order

    const QString window = QStringLiteral("window");
    const QString page = QStringLiteral("page");
    QTest::newRow("dialog over a dialog")
        << QStringList{"dialog@window", "dialog@prev"} << window << QStringList{"lock", "1", "0"};
    QTest::newRow("question over a prompt: No")
        << QStringList{"prompt@window", "question@prev"} << window << QStringList{"lock", "1", "0"};
    QTest::newRow("notice answers its only button")
        << QStringList{"dialog@page", "notice@prev"} << window << QStringList{"lock", "1", "0"};
    QTest::newRow("menu over a dialog") << QStringList{"dialog@window", "menu@prev"} << window
                                        << QStringList{"lock", "1", "0"};
    // A modal dialog that comes up over an open menu closes the menu at once.
    QTest::newRow("question from a menu's loop")
        << QStringList{"menu@page", "question@window"} << window << QStringList{"0", "lock", "1"};
    QTest::newRow("three deep from the page")
        << QStringList{"dialog@page", "prompt@prev", "menu@prev"} << window << QStringList{"lock", "2", "1", "0"};
    // Newest first on one level.
    QTest::newRow("two dialogs side by side")
        << QStringList{"shown@window", "dialog@window"} << window << QStringList{"lock", "1", "0"};
    // Without a parent only the page's record knows them, newest first.
    QTest::newRow("prompt from a menu's loop, parentless, on record")
        << QStringList{"menu@none", "prompt@none"} << window << QStringList{"0", "lock", "1"};
    QTest::newRow("question over a prompt, parentless, on record")
        << QStringList{"prompt@none", "question@none"} << window << QStringList{"lock", "1", "0"};
    QTest::newRow("parentless question over a page's dialog")
        << QStringList{"dialog@page", "question@none"} << window << QStringList{"lock", "1", "0"};
    QTest::newRow("busy indicators stay")
        << QStringList{"progress@window", "waiting@page", "question@prev"} << window << QStringList{"lock", "2"};
    QTest::newRow("editor in the page") << QStringList{"editor@page"} << window << QStringList{"lock"};
    QTest::newRow("editor in a dialog") << QStringList{"dialog@window", "editor@prev"} << window
                                        << QStringList{"lock", "0"};
    QTest::newRow("toast drawn over the page")
        << QStringList{"toast@page", "dialog@window"} << window << QStringList{"lock", "0", "1"};
    QTest::newRow("dialogs of no one and of another window stay")
        << QStringList{"shown@none", "shown@elsewhere", "dialog@window"} << window << QStringList{"lock", "2"};
    // A page's walk over itself leaves the window's own dialogs.
    QTest::newRow("page's walk leaves the window's dialogs")
        << QStringList{"shown@window", "dialog@page"} << page << QStringList{"lock", "1"};
    QTest::newRow("page's walk drops its editor") << QStringList{"editor@page"} << page << QStringList{"lock"};
}

void TestOpenWindows::lockClosesWhatIsOpen()
{
    QFETCH(QStringList, layers);
    QFETCH(QString, root);
    QFETCH(QStringList, closed);

    QWidget window;
    window.resize(400, 300);
    auto* page = new QFrame(&window);
    (new QVBoxLayout(&window))->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    OpenWindows record;
    QList<Layer> stack;
    for (const QString& token : layers) {
        Layer layer;
        layer.kind = token.section(QLatin1Char('@'), 0, 0);
        layer.parent = token.section(QLatin1Char('@'), 1, 1);
        // A loop nobody closes would never return.
        QVERIFY(!isLoop(layer.kind) || !stays(layer) || layer.parent == QLatin1String("none"));
        stack.append(layer);
    }
    QStringList closedInOrder;
    m_window = &window;
    m_page = page;
    m_elsewhere = &elsewhere;
    m_record = &record;
    m_layers = &stack;
    m_root = root;
    m_closed = &closedInOrder;
    m_locked = false;

    // Should a loop stay open, the test ends it and fails instead of hanging.
    bool hung = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        hung = true;
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
    });
    watchdog.start(15000);
    open(0);
    // Without a loop among the layers the lock comes from this one.
    QTRY_VERIFY(m_locked);
    watchdog.stop();
    QVERIFY(!hung);

    QCOMPARE(closedInOrder, closed);
    for (int i = 0; i < stack.size(); ++i) {
        const Layer& layer = stack.at(i);
        const QByteArray where = QByteArray::number(i) + ' ' + layer.kind.toUtf8() + '@' + layer.parent.toUtf8();
        if (isLoop(layer.kind)) {
            QVERIFY2(layer.ended, where.constData());
            QVERIFY2(layer.answer == cancelledAnswer(layer.kind), where.constData());
        } else if (layer.kind == QLatin1String("editor")) {
            // Dropped, and the typed text never reached the item.
            QVERIFY2(layer.tree, where.constData());
            QTRY_VERIFY2(!layer.tree->viewport()->findChild<QLineEdit*>(), where.constData());
            QCOMPARE(layer.tree->topLevelItem(0)->text(0), QStringLiteral("kept"));
        } else if (root == QLatin1String("page") && layer.parent == QLatin1String("window")) {
            QVERIFY2(layer.widget && layer.widget->isVisible(), where.constData());
        } else {
            QVERIFY2(layer.widget, where.constData());
            QVERIFY2(layer.widget->isVisible() == stays(layer), where.constData());
        }
    }
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(record.isEmpty());

    // Children go with their parents, the later layers first.
    for (int i = int(stack.size()) - 1; i >= 0; --i)
        delete stack[i].widget.data();
    m_layers = nullptr;
}

// Opens layer `index` and, from inside its loop, the next; after the last,
// the lock.
void TestOpenWindows::open(int index)
{
    if (index == m_layers->size()) {
        QTimer::singleShot(0, this, &TestOpenWindows::lock);
        return;
    }
    Layer& layer = (*m_layers)[index];
    QWidget* parent = nullptr;
    if (layer.parent == QLatin1String("window"))
        parent = m_window;
    else if (layer.parent == QLatin1String("page"))
        parent = m_page;
    else if (layer.parent == QLatin1String("elsewhere"))
        parent = m_elsewhere;
    else if (layer.parent == QLatin1String("prev"))
        parent = (*m_layers)[index - 1].widget;
    const bool recorded = layer.parent == QLatin1String("none") && isLoop(layer.kind);
    const QString name = QString::number(index);
    auto noteEnd = [this, name] { m_closed->append(name); };
    auto next = [this, index] { open(index + 1); };

    if (layer.kind == QLatin1String("editor")) {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        auto* item = new QTreeWidgetItem(tree, QStringList{QStringLiteral("kept")});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (parent->layout())
            parent->layout()->addWidget(tree);
        else
            (new QVBoxLayout(parent))->addWidget(tree);
        tree->show();
        tree->editItem(item);
        auto* edit = tree->viewport()->findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->setText(QStringLiteral("typed"));
        layer.widget = tree;
        layer.tree = tree;
        next();
        return;
    }
    if (layer.kind == QLatin1String("menu")) {
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("Open"));
        layer.widget = menu;
        connect(menu, &QMenu::aboutToHide, this, noteEnd);
        QTimer::singleShot(0, this, next);
        const QPoint at = m_window->mapToGlobal(QPoint(20, 20));
        QAction* chosen = recorded ? m_record->exec(menu, at) : menu->exec(at);
        layer.ended = true;
        layer.answer = chosen ? 1 : 0;
        return;
    }
    QDialog* dialog = nullptr;
    if (layer.kind == QLatin1String("dialog") || layer.kind == QLatin1String("shown")) {
        dialog = new QDialog(parent);
        dialog->resize(200, 150);
    } else if (layer.kind == QLatin1String("prompt")) {
        auto* prompt = new QInputDialog(parent);
        prompt->setTextValue(QStringLiteral("typed"));
        dialog = prompt;
    } else if (layer.kind == QLatin1String("question") || layer.kind == QLatin1String("notice")) {
        auto* box = new QMessageBox(parent);
        box->setText(QStringLiteral("Go on?"));
        box->setStandardButtons(layer.kind == QLatin1String("question") ? QMessageBox::Yes | QMessageBox::No
                                                                        : QMessageBox::Ok);
        dialog = box;
    } else if (layer.kind == QLatin1String("progress")) {
        auto* progress = new QProgressDialog(parent);
        progress->setMinimumDuration(0);
        progress->setRange(0, 10);
        dialog = progress;
    } else if (layer.kind == QLatin1String("waiting")) {
        dialog = new QWaitingDialog(parent);
    } else if (layer.kind == QLatin1String("toast")) {
        auto* toast = new QToast(parent);
        toast->setContentWidget(new QLabel(QStringLiteral("a.jpg has been exported.")));
        toast->setDuration(-1);
        dialog = toast;
    }
    QVERIFY2(dialog, qPrintable(layer.kind));
    layer.widget = dialog;
    connect(dialog, &QDialog::finished, this, noteEnd);
    if (!isLoop(layer.kind)) {
        dialog->show();
        next();
        return;
    }
    QTimer::singleShot(0, this, next);
    layer.answer = recorded ? m_record->exec(dialog) : dialog->exec();
    layer.ended = true;
}

// As the window locks: the page's own record first, then the walk.
void TestOpenWindows::lock()
{
    m_locked = true;
    m_closed->append(QStringLiteral("lock"));
    m_record->closeAll();
    OpenWindows::closeWindowsOf(m_root == QLatin1String("page") ? static_cast<QWidget*>(m_page) : m_window);
}

// A popup that ignores its close is hidden, and the walk returns.
void TestOpenWindows::refusingPopupEndsTheWalk()
{
    class Stubborn : public QMenu
    {
    protected:
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Stubborn menu;
    menu.addAction(QStringLiteral("Stay"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    QTRY_COMPARE(QApplication::activePopupWidget(), &menu);
    OpenWindows::closeWindowsOf(&window);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!menu.isVisible());
}

TARVELO_TEST_MAIN(TestOpenWindows)
#include "tst_openwindows.moc"
