/*
 * Draws a translucent rounded panel behind a spinner for a modal wait dialog; the spinner runs
 * from construction until destruction.
 */
#include "QWaitingDialog.h"

#include "ui_QWaitingDialog.h"

#include <QPainter>

QWaitingDialog::QWaitingDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QWaitingDialog)
{
    ui->setupUi(this);
    ui->progressIndictor->setColor(Qt::white);
    ui->progressIndictor->startAnimation();
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
}

QWaitingDialog::~QWaitingDialog()
{
    ui->progressIndictor->stopAnimation();
    delete ui;
}

void QWaitingDialog::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own scope, so it has ended before the base handler runs. The
        // rectangle is one pixel short so the antialiased edge stays inside the widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(34, 34, 34, 128));
        painter.setPen(Qt::transparent);
        painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), 12, 12);
    }
    QWidget::paintEvent(event);
}
