#pragma once

#include <QMap>
#include <QString>

class QMessageBox;
class QWidget;

// What the About box shows, each part under its key; the box leaves out
// the parts that are missing or empty.
enum AboutInfoKey {
    AboutProductName = 0, // heading and window title
    AboutVersion = 1,     // the line below the heading
    AboutHomePage = 2,    // rich-text link
    AboutSupportPage = 3, // rich-text link
    AboutRights = 4,      // last paragraph
    AboutIcon = 5,        // resource path of the icon, made at twice its size
};

// The box's rich text for `info`.
QString aboutText(const QMap<int, QString>& info);

// Builds and shows a non-modal About box over `parent` and returns at once;
// the box has no button (it closes through its title bar) and deletes
// itself when closed.
QMessageBox* showAboutBox(QWidget* parent, const QMap<int, QString>& info);
