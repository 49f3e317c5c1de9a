#pragma once

#include <QFrame>

class QButtonGroup;

namespace Ui {
class IQSecurityFrame;
}

// The settings dialog's "Security" page: the security level (Standard or
// High) and the lock option, shown as the security manager holds them.
class IQSecurityFrame : public QFrame
{
    Q_OBJECT
public:
    explicit IQSecurityFrame(QWidget* parent);
    ~IQSecurityFrame() override;

    // Hands the shown values to the security manager, which takes them at
    // once; false when its record could not be written.
    bool saveSettings();

private slots:
    void onGroupToggled(int id, bool status);

private:
    void init();

    Ui::IQSecurityFrame* ui;
    QButtonGroup* levelButtons = nullptr;
};
