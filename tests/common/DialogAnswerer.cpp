#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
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
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, find, action, timeoutMs] {
        QWidget* widget = find();
        if (widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

void whenModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    whenShown(&QApplication::activeModalWidget, std::move(action), timeoutMs);
}

void whenPopup(std::function<void(QWidget*)> action, int timeoutMs)
{
    whenShown(&QApplication::activePopupWidget, std::move(action), timeoutMs);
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

void pressButton(const QString& text, int timeoutMs)
{
    whenModal([text](QWidget* dialog) { clickButton(dialog, text); }, timeoutMs);
}

} // namespace DialogAnswerer
