#pragma once

#include "IQFrame.h"

class QLabel;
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

    // A word about the vault that the user should read before logging in
    // (a password change left pending at this start); hidden when empty.
    void setNotice(const QString& text);
    QString notice() const;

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
    QWidget* noticeBox = nullptr;
    QLabel* noticeLabel = nullptr;
};
