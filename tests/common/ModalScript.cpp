#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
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

ModalScript& ModalScript::enterText(const QString& text)
{
    return then([this, text](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (!input)
            return false;
        m_texts << input->labelText();
        input->setTextValue(text);
        input->accept();
        return true;
    });
}

ModalScript& ModalScript::reject()
{
    return then([this](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog)
            return false;
        m_texts << dialog->windowTitle();
        dialog->reject();
        return true;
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
