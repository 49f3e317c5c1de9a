#include "ModalScript.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace TestSupport {

namespace {

// Notes the active modal widget each time the GUI thread's event loop is
// about to wait: no slot of that loop is running then, so the widget is the
// one whose loop it is.
class IdleModalTracker : public QObject
{
public:
    IdleModalTracker()
    {
        connect(QAbstractEventDispatcher::instance(qApp->thread()), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { m_idle = QApplication::activeModalWidget(); });
    }
    QWidget* settled() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal == m_idle && modal->isVisible() ? modal : nullptr;
    }

private:
    QPointer<QWidget> m_idle;
};

IdleModalTracker* tracker()
{
    static IdleModalTracker* instance = new IdleModalTracker; // lives as long as the application
    return instance;
}

} // namespace

QWidget* settledModalWidget()
{
    return tracker()->settled();
}

bool clickButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text().remove(QLatin1Char('&')) == text && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

ModalScript::ModalScript(QObject* parent)
    : QObject(parent)
{
    tracker();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ModalScript::poll);
    timer->start(10);
    // A timer of their own: a menu's action may run a dialog's loop (an
    // entry that asks for a name), and the dialog steps must run inside it.
    auto* popupTimer = new QTimer(this);
    connect(popupTimer, &QTimer::timeout, this, &ModalScript::pollPopups);
    popupTimer->start(10);
}

ModalScript& ModalScript::then(Step step)
{
    m_steps.append(std::move(step));
    return *this;
}

ModalScript& ModalScript::on(const char* className, Action action)
{
    if (className && qstrcmp(className, "QMenu") == 0)
        return onPopup(std::move(action));
    const QByteArray name(className);
    return then([name, action](QWidget* modal) {
        if (!name.isEmpty() && !modal->inherits(name.constData()))
            return false;
        action(modal);
        return true;
    });
}

ModalScript& ModalScript::onPopup(Action action)
{
    m_popups.append(std::move(action));
    return *this;
}

ModalScript& ModalScript::pressButton(const QString& button)
{
    return then([this, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text().remove(QLatin1Char('&')) == button) {
                m_texts << box->text();
                candidate->click();
                return true;
            }
        }
        return false;
    });
}

ModalScript& ModalScript::pressButton(const char* className, const QString& button)
{
    return on(className, [button](QWidget* modal) { clickButton(modal, button); });
}

ModalScript& ModalScript::acceptFolderDialog(const QString& path)
{
    return on("QFileDialog", [path](QWidget* modal) {
        auto* dialog = static_cast<QFileDialog*>(modal);
        dialog->setDirectory(path);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
}

ModalScript& ModalScript::typeIntoPrompt(const QString& text)
{
    return on("QInputDialog", [text](QWidget* modal) {
        auto* prompt = static_cast<QInputDialog*>(modal);
        prompt->setTextValue(text);
        prompt->accept();
    });
}

ModalScript& ModalScript::answerEvery(const QString& button)
{
    m_answerEvery = true;
    m_everyButton = button;
    return *this;
}

void ModalScript::pollPopups()
{
    // A menu's action may close it only later (a queued key press): the
    // next popup step waits until that one has gone.
    QWidget* popup = QApplication::activePopupWidget();
    if (m_lastPopup && (popup != m_lastPopup || !m_lastPopup->isVisible()))
        m_lastPopup = nullptr;
    if (m_popups.isEmpty() || !popup || !popup->isVisible() || m_lastPopup)
        return;
    m_lastPopup = popup;
    const Action action = m_popups.takeFirst();
    ++m_handled;
    action(popup);
}

void ModalScript::poll()
{
    QWidget* modal = settledModalWidget();
    if (!modal)
        return;
    if (!m_steps.isEmpty()) {
        // A copy: the step may add to the script.
        const Step step = m_steps.first();
        if (step(modal)) {
            m_steps.removeFirst();
            ++m_handled;
        }
        return;
    }
    if (m_answerEvery && modal != m_lastAnswered)
        answer(modal);
}

void ModalScript::answer(QWidget* modal)
{
    m_lastAnswered = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_texts << box->text();
        QAbstractButton* target = nullptr;
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* candidate : buttons) {
            if (!m_everyButton.isEmpty() && candidate->text().remove(QLatin1Char('&')) == m_everyButton)
                target = candidate;
        }
        if (!target)
            target = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : box->escapeButton();
        if (!target && !buttons.isEmpty())
            target = buttons.first();
        if (target)
            target->click();
        return;
    }
    m_texts << modal->windowTitle();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

} // namespace TestSupport
