#pragma once

#include <QDialog>

namespace Ui {
class QWaitingDialog;
}

// A modal, frameless, translucent dialog with a white spinner on a rounded
// dark panel. Connect the end of the work (a thread's finished) to close()
// and run exec().
class QWaitingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QWaitingDialog(QWidget* parent = nullptr);
    ~QWaitingDialog() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::QWaitingDialog* ui;
};
