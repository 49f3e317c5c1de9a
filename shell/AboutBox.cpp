/*
 * Builds an about dialog's rich-text body from a map of fields keyed by the About constants, and
 * shows it in a message box that does not block its window and deletes itself when closed.
 * aboutText assembles the HTML; showAboutBox creates the box, sets its title, text and optional
 * icon, shows it and returns it.
 */
#include "AboutBox.h"

#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

// value() returns an empty string for a missing key, so absent home, support and rights sections
// are left out. The heading falls back to "About", while the version line is always added.
QString aboutText(const QMap<int, QString>& info)
{
    const QString name = info.value(AboutProductName);
    QString text = QStringLiteral("<h3>") + (name.isEmpty() ? QStringLiteral("About") : name) + QStringLiteral("</h3>");
    text += info.value(AboutVersion) + QStringLiteral("<br>");
    const QString home = info.value(AboutHomePage);
    if (!home.isEmpty())
        text += QStringLiteral("<p><b>HomePage</b><br>") + home + QStringLiteral("</p>");
    const QString support = info.value(AboutSupportPage);
    if (!support.isEmpty())
        text += QStringLiteral("<p><b>Support</b><br>") + support + QStringLiteral("</p>");
    text += QStringLiteral("<br>");
    const QString rights = info.value(AboutRights);
    if (!rights.isEmpty())
        text += QStringLiteral("<p>") + rights + QStringLiteral("</p>");
    return text;
}

QMessageBox* showAboutBox(QWidget* parent, const QMap<int, QString>& info)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A message box is modal unless told otherwise; this one must leave the
    // window usable.
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(info.value(AboutProductName));
    box->setTextFormat(Qt::RichText);
    box->setText(aboutText(info));
    box->addButton(QMessageBox::Ok)->hide();

    QPixmap icon(info.value(AboutIcon));
    // The ratio is capped at 2, so on a 3× screen the pixmap still shows at half its pixel size.
    icon.setDevicePixelRatio(std::min(2.0, box->devicePixelRatioF()));
    if (!icon.isNull())
        box->setIconPixmap(icon);
    box->show();
    return box;
}
