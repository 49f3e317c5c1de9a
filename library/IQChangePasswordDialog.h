#pragma once

#include <QDialog>

namespace Ui {
class IQChangePasswordDialog;
}

// Replaces the vault password: asks for the old one and the new one twice,
// moves the user's catalogue rows to the new password's key and stores the
// new credentials. exec() returns 1 once the password has changed, 0 when
// the dialog is cancelled, closed or rejected (a lock does that), in which
// case nothing was stored.
class IQChangePasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IQChangePasswordDialog(QWidget* parent);
    ~IQChangePasswordDialog() override;

private slots:
    void on_okButn_clicked();
    void on_cancelButn_clicked();

private:
    bool changeTo(const QString& newPassword);
    void warn(const QString& text);

    Ui::IQChangePasswordDialog* ui;
};
