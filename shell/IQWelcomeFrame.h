#pragma once

#include <QFrame>

class Ui_IQWelcomeFrame;

// The first start for a user: asks for a new password twice and stores it.
class IQWelcomeFrame : public QFrame
{
    Q_OBJECT
public:
    explicit IQWelcomeFrame(QWidget* parent = nullptr);
    ~IQWelcomeFrame() override;

signals:
    void passwordSetupFinished(QFrame* frame);

private slots:
    void on_doneButn_clicked();
    void updateDoneButton();

private:
    void initUi();
    void warn(const QString& text);

    Ui_IQWelcomeFrame* ui;
};
