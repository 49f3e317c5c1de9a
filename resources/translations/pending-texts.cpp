// Never compiled: lupdate reads it, so that the translation files carry the
// texts of operations whose code is not in the tree yet (the Help and
// window menus, the update checker). When the code that shows a text
// lands, delete its line here; the translations stay.

#include <QtGlobal>

static const char* const mainWindowTexts[] = {
    QT_TRANSLATE_NOOP("MainWindow", "The password is incorrect."),
    QT_TRANSLATE_NOOP("MainWindow", "File"),
    QT_TRANSLATE_NOOP("MainWindow", "Edit"),
    QT_TRANSLATE_NOOP("MainWindow", "View"),
    QT_TRANSLATE_NOOP("MainWindow", "Import Files..."),
    QT_TRANSLATE_NOOP("MainWindow", "Import Folder..."),
    QT_TRANSLATE_NOOP("MainWindow", "E&xit"),
    QT_TRANSLATE_NOOP("MainWindow", "Zoom In"),
    QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"),
    QT_TRANSLATE_NOOP("MainWindow", "Fit In"),
    QT_TRANSLATE_NOOP("MainWindow", "Actual Size"),
    QT_TRANSLATE_NOOP("MainWindow", "Lock"),
};
