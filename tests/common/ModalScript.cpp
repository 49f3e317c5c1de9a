#include "ModalScript.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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

ModalScript::ModalScript(QObject* parent)
    : QObject(parent)
{
    tracker();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ModalScript::poll);
    timer->start(10);
}

ModalScript& ModalScript::then(Step step)
{
    m_steps.append(std::move(step));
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

void ModalScript::poll()
{
    QWidget* modal = settledModalWidget();
    if (m_steps.isEmpty() || !modal)
        return;
    if (m_steps.first()(modal))
        m_steps.removeFirst();
}

} // namespace TestSupport
