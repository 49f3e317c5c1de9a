#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace TestSupport {

ModalScript::ModalScript(QObject* parent)
    : QObject(parent)
{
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
    QWidget* modal = QApplication::activeModalWidget();
    if (m_steps.isEmpty() || !modal || !modal->isVisible())
        return;
    if (m_steps.first()(modal))
        m_steps.removeFirst();
}

} // namespace TestSupport
