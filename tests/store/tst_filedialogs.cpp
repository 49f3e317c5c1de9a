/*
 * Checks the file dialog helpers: uniqueFilePath against a table of names and pre-existing
 * entries, and chooseFolder and chooseFiles by scripting their modal QFileDialog through
 * ModalScript. Each table row builds its own subfolder under one temporary directory, so rows
 * never see each other's entries. The dialog tests check the return value, 0 on reject and 1 on
 * accept, and that the output argument is left untouched when the dialog is rejected.
 */
#include "TestSupport.h"

#include "FileDialogs.h"
#include "IQFileTypeInfo.h"
#include "ModalScript.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

using namespace TestSupport;

class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void uniqueFilePath_data();
    void uniqueFilePath();
    void chooseFolderAcceptAndCancel();
    void chooseFilesAcceptAndCancel();

private:
    QTemporaryDir m_dir;
};

// A suffix of '/' makes an existing entry a folder, '@' a dangling link, anything else a one-byte
// file. The counter goes before the last dot: my.photo.png becomes my.photo_1.png, .png becomes
// _1.png, and a name without a dot simply gets _1, _2 appended.
void TestFileDialogs::uniqueFilePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a.jpg, empty folder") << "empty"
                                         << "a.jpg" << QStringList() << "a.jpg";
    QTest::newRow("a.jpg, a.jpg and a_1.jpg taken") << "taken"
                                                    << "a.jpg" << QStringList{"a.jpg", "a_1.jpg"} << "a_2.jpg";
    QTest::newRow("my.photo.png") << "dots"
                                  << "my.photo.png" << QStringList() << "my.photo.png";
    QTest::newRow("my.photo.png taken") << "dots2"
                                        << "my.photo.png" << QStringList{"my.photo.png"} << "my.photo_1.png";
    QTest::newRow(".png") << "hidden"
                          << ".png" << QStringList() << ".png";
    QTest::newRow(".png taken") << "hidden2"
                                << ".png" << QStringList{".png"} << "_1.png";
    QTest::newRow("noext") << "bare"
                           << "noext" << QStringList() << "noext";
    QTest::newRow("noext taken twice") << "bare2"
                                       << "noext" << QStringList{"noext", "noext_1"} << "noext_2";
    // A folder name holding %1 and %2 must come back unchanged inside the result path.
    QTest::newRow("folder named %1") << "100%1 %2 done"
                                     << "a.jpg" << QStringList{"a.jpg"} << "a_1.jpg";
    // Any existing entry counts as taken, even a folder or a link whose target is missing.
    QTest::newRow("a folder in the way") << "sub"
                                         << "a.jpg" << QStringList{"a.jpg/"} << "a_1.jpg";
    QTest::newRow("dangling link in the way") << "link"
                                              << "a.jpg" << QStringList{"a.jpg@"} << "a_1.jpg";
}

void TestFileDialogs::uniqueFilePath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    const QString dir = m_dir.filePath(folder);
    QVERIFY(QDir().mkpath(dir));
    for (const QString& entry : existing) {
        const QString path = dir + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else if (entry.endsWith(QLatin1Char('@')))
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nowhere")), path.chopped(1)));
        else
            QVERIFY(writeFile(path, "x"));
    }
    // The leading :: picks the free function instead of this slot of the same name.
    QCOMPARE(::uniqueFilePath(name, dir), dir + QLatin1Char('/') + expected);
}

void TestFileDialogs::chooseFolderAcceptAndCancel()
{
    const QString start = m_dir.filePath(QStringLiteral("start"));
    const QString pick = start + QStringLiteral("/picked");
    QVERIFY(QDir().mkpath(pick));
    // Sentinel value that a rejected dialog must not overwrite.
    QString folder = QStringLiteral("unchanged");

    ModalScript script;
    script.on(nullptr, [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    QCOMPARE(chooseFolder(nullptr, folder, start), 0);
    QCOMPARE(folder, QStringLiteral("unchanged"));

    QString shownIn;
    // Records where the dialog opened, checks it is in folder-only mode, then moves into pick and
    // accepts.
    script.on(nullptr, [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        shownIn = dialog->directory().absolutePath();
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
        // Into the folder, then Choose: the current folder is the answer.
        dialog->setDirectory(pick);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
    });
    QCOMPARE(chooseFolder(nullptr, folder, start), 1);
    // The dialog opens in start, and the answer is the folder current at the moment of accepting,
    // not start.
    QCOMPARE(shownIn, start);
    QCOMPARE(folder, pick);
}

void TestFileDialogs::chooseFilesAcceptAndCancel()
{
    const QString start = m_dir.filePath(QStringLiteral("files"));
    QVERIFY(QDir().mkpath(start));
    QVERIFY(writeFile(start + QStringLiteral("/a.png"), "x"));
    QVERIFY(writeFile(start + QStringLiteral("/b.jpg"), "x"));
    // Sentinel list that a rejected dialog must leave as it is.
    QStringList files{QStringLiteral("unchanged")};

    ModalScript script;
    script.on(nullptr, [](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    QCOMPARE(chooseFiles(nullptr, files, start, QFileDialog::ExistingFiles), 0);
    QCOMPARE(files, QStringList{"unchanged"});

    QString title;
    QString filter;
    script.on(nullptr, [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        // selectFile() leaves the name box alone while it has the focus,
        // so type into the box as a user would.
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        // The name box takes several files as quoted names separated by spaces.
        nameEdit->setText(QStringLiteral("\"a.png\" \"b.jpg\""));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
    });
    QCOMPARE(chooseFiles(nullptr, files, start, QFileDialog::ExistingFiles), 1);
    // In ExistingFiles mode the title is "Open File" and the preselected filter is the full
    // openFileFilter string.
    QCOMPARE(title, QStringLiteral("Open File"));
    QCOMPARE(filter, openFileFilter());
    // Sorted because the order of the returned paths is not relied on.
    files.sort();
    QCOMPARE(files, (QStringList{start + QStringLiteral("/a.png"), start + QStringLiteral("/b.jpg")}));
}

TARVELO_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
