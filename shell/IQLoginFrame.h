#pragma once

#include "IQFrame.h"

class Ui_IQLoginFrame;

// Asks for the password on later starts and after every lock.
class IQLoginFrame : public IQFrame
{
    Q_OBJECT
public:
    explicit IQLoginFrame(QWidget* parent = nullptr);
    ~IQLoginFrame() override;

    void activate() override;
    void deactivate() override;

signals:
    void loginFinished(QFrame* frame);

private slots:
    void on_loginButn_clicked();
    void onPasswordTextChanged(const QString& text);
    void onPasswordReturnPressed();

private:
    void initUi();
    void warn(const QString& text);

    Ui_IQLoginFrame* ui;
};
