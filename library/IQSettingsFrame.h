#pragma once

#include <QFrame>

namespace Ui {
class IQSettingsFrame;
}

// The settings dialog's "Account" page: the button that opens the password
// change.
class IQSettingsFrame : public QFrame
{
    Q_OBJECT
public:
    explicit IQSettingsFrame(QWidget* parent);
    ~IQSettingsFrame() override;

private slots:
    void on_changePasswordButn_clicked();

private:
    Ui::IQSettingsFrame* ui;
};
