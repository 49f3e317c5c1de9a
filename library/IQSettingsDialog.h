#pragma once

#include <QDialog>

class IQSecurityFrame;
class IQSettingsFrame;
class QTabWidget;

namespace Ui {
class IQSettingsDialog;
}

// The preferences: an "Account" page with the password change and a
// "Security" page with the security level and the lock option. The pages
// show the security manager's values when the dialog is built; only the
// Close button stores them. Escape, the window's close button and reject()
// (which is what a lock calls) leave the stored settings as they were.
class IQSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IQSettingsDialog(QWidget* parent);
    ~IQSettingsDialog() override;

private slots:
    void on_closeButn_clicked();

private:
    void buildTabs();

    Ui::IQSettingsDialog* ui;
    IQSecurityFrame* securityFrame = nullptr;
    IQSettingsFrame* accountFrame = nullptr;
    QTabWidget* tabWidget = nullptr;
};
