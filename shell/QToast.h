#pragma once

#include <QDialog>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A short-lived, frameless, semi-transparent tip that fades in over its
// parent (or the primary screen) and fades out by itself.
class QToast : public QDialog
{
    Q_OBJECT

public:
    explicit QToast(QWidget* parent = nullptr);
    ~QToast() override;

    // Takes ownership of widget; a previous content widget is deleted later.
    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const { return m_contentWidget; }

    // Time from showing to the start of hiding; -1 or 0 keep the toast up.
    void setDuration(int ms) { m_duration = ms; }
    int duration() const { return m_duration; }
    void setFadeOut(bool fade) { m_fadeOut = fade; }
    bool fadeOut() const { return m_fadeOut; }
    void setDeleteOnHide(bool remove) { m_deleteOnHide = remove; }
    bool deleteOnHide() const { return m_deleteOnHide; }

    // The toast's centre as fractions of the reference size; a value below
    // 0 turns placement off, one above 1 counts as 1.
    void setCentered();
    void setRelativePos(double x, double y);
    double relativeX() const { return m_relativeX; }
    double relativeY() const { return m_relativeY; }

    // Shows text centred at (relX, relY) of parent for durationMs, then fades
    // it out and deletes it.
    static void showTip(const QString& text, int durationMs, double relX, double relY, QWidget* parent);

public slots:
    void StartShowAnimation();
    void StartHideAnimation();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_contentWidget = nullptr;
    double m_relativeX = -1;
    double m_relativeY = -1;
    int m_duration = -1;
    bool m_fadeOut = true;
    bool m_deleteOnHide = false;
    QPropertyAnimation* m_hideAnimation = nullptr;
    QPropertyAnimation* m_showAnimation = nullptr;
};
