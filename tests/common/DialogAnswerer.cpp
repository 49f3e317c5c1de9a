/*
 * Answers the dialogs and popups a test opens, using timers that fire inside the dialog's own
 * event loop. whenShown polls a finder every 10 ms and runs an action once, on the first visible
 * widget it yields. whenModal, whenPopup and pressButton are that poll with a chosen finder and
 * action, and clickButton is the action pressButton uses. Recorder polls every 20 ms for as long
 * as it lives, instead of once. It handles each new settled modal widget only once, by comparing
 * it with a guarded pointer, then records and closes it.
 */
#include "DialogAnswerer.h"

#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace DialogAnswerer {

namespace {

// Polls `find` every 10 ms from the event loop until it yields a visible
// widget, then runs `action` on it once.
void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action, int timeoutMs)
{
    // The timer has no parent and deletes itself through deleteLater, either after the action runs
    // or after the timeout passes. The clock is shared so that every copy of the lambda reads the
    // same start time.
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    // The timer is the connection's context object, so the lambda is disconnected when the timer
    // is deleted.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, find, action, timeoutMs] {
        QWidget* widget = find();
        if (widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        } else if (clock->elapsed() > timeoutMs) {
            // Past the timeout the wait ends without a word and the action never runs, so a test
            // that depends on it sees the dialog left open.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

void whenModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    // Only a dialog whose own loop runs: see TestSupport::settledModalWidget.
    whenShown(&TestSupport::settledModalWidget, std::move(action), timeoutMs);
}

void whenPopup(std::function<void(QWidget*)> action, int timeoutMs)
{
    whenShown(&QApplication::activePopupWidget, std::move(action), timeoutMs);
}

bool clickButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // The mnemonic '&' is removed before the comparison, so a button "&Save" matches "Save".
        // Only the first visible match is clicked.
        if (button->text().remove(QLatin1Char('&')) == text && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

void pressButton(const QString& text, int timeoutMs)
{
    whenModal([text](QWidget* dialog) { clickButton(dialog, text); }, timeoutMs);
}

Recorder::Recorder(const QString& button, QObject* parent)
    : QObject(parent)
    , m_button(button)
{
    TestSupport::settledModalWidget(); // starts noting the settled dialog
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Recorder::poll);
    timer->start(20);
}

void Recorder::poll()
{
    QWidget* modal = TestSupport::settledModalWidget();
    // m_last is a QPointer, so the same dialog is never recorded twice across polls, and the
    // pointer becomes null once that dialog is deleted.
    if (!modal || modal == m_last || !modal->isVisible())
        return;
    m_last = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_texts << box->text();
        QAbstractButton* target = nullptr;
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* b : buttons) {
            if (!m_button.isEmpty() && b->text().remove(QLatin1Char('&')) == m_button)
                target = b;
        }
        // With m_button empty, or with no button of that text, the default button is taken, then
        // the escape button, then the first button in the list.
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

} // namespace DialogAnswerer
