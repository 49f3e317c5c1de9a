<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>DataFolderLock</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQChangePasswordDialog</name>
    <message>
        <source>Old password:</source>
        <translation>Старый пароль:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Новый пароль:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Подтверждение нового пароля:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Введите пароль.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Неверный пароль.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Не менее 6 символов.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Пароли не совпадают.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Не удалось изменить пароль. Старый пароль по-прежнему действует.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Не удалось изменить пароль и вернуть библиотеку к старому паролю. Ничего не потеряно: до закрытия приложения его по-прежнему открывает старый пароль, а со следующего запуска — новый. Чтобы завершить изменение сейчас, повторите попытку с тем же новым паролем.</translation>
    </message>
</context>
<context>
    <name>IQDatabaseMgr</name>
    <message>
        <source>The catalogue %1 is missing or damaged: the file is empty, but the vault holds files that it listed. Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is missing or damaged: there is no such file, but the vault holds files that it listed. Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is damaged: file is not a database (%2 bytes, less than one page).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 could not be set up: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQFullViewFrame</name>
    <message>
        <source>Lock</source>
        <translation>Замок</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Повернуть влево</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Повернуть вправо</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Не удаётся открыть текущий файл. Он повреждён или не поддерживается.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Не удалось сохранить поворот.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>Файл %1 удалён из избранного.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>Файл %1 добавлен в избранное.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Удалить из избранного</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>Не удалось экспортировать: %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>Файл %1 экспортирован.</translation>
    </message>
    <message>
        <source>%1 could not be removed from Favorites.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be added to Favorites.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQLibraryFrame</name>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Импорт файлов</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Импорт папки</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Сортировка</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Замок</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>По имени</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>По типу</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>По дате создания</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>По дате импорта</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>По возрастанию</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>По убыванию</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Альбомы</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Новый альбом</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Удалить альбом</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>Файлов: %1</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>Фото: %1</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>PDF-файлов: %1</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>Видео: %1</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>Альбомов: %1</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Не удалось открыть базу данных библиотеки, поэтому импортировать файлы невозможно.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>Не удалось импортировать файлов: %1.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Поддерживаемые файлы не импортированы</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>Не удалось записать импортированные файлы в базу данных библиотеки; ничего не импортировано.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>Импортировано файлов: %1, не удалось импортировать: %2.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>Зашифровано и импортировано в библиотеку файлов: %1. Добавить их в альбом?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Больше не показывать.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Введите пароль.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>Экспортировано файлов: %1.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>Не удалось экспортировать файлов: %1.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>Экспортировано файлов: %1, не удалось экспортировать: %2.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить все</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Инвертировать выделение</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Удалить из избранного</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Удалить из альбома</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Добавить в альбом</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>Добавлено файлов в «%2»: %1.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Введите название альбома:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Введите название альбома.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Удалить выбранные альбомы из библиотеки?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Окончательно удалить выбранные файлы из библиотеки?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Удаление...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Удалить выбранные файлы из избранного?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Удалить выбранные файлы из альбома?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>Добавлено файлов в избранное: %1.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Альбом с таким названием уже есть в библиотеке.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Имя не может быть &quot;.&quot; или &quot;..&quot; и не может содержать &quot;/&quot; или &quot;\&quot;.</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so the library cannot be shown and no files can be imported.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library&apos;s database &quot;%1&quot; is damaged and cannot be read in full, so the library is not shown. Nothing has been changed in it; restore it from a backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library&apos;s database &quot;%1&quot; is damaged, so no files can be imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be added to %1 in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album &quot;%1&quot; could not be saved in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album &quot;%1&quot; was saved, but could not be read back from the library&apos;s database. It shows when the library is opened again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted from the library&apos;s database. It and the files not yet deleted are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be removed from the favorites in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be removed from the album in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file(s) could not be added to Favorites in the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The album(s) could not be removed from the library&apos;s database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be renamed in the library&apos;s database; it keeps its name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IQLoginFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Здравствуйте, %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Разблокировать</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Не менее 6 символов.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Неверный пароль.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Неверный пароль.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Уровень безопасности:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Стандартный</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Автоматически блокировать при сворачивании приложения.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Стандартный уровень</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>На этом уровне пароль нужно вводить повторно при экспорте и при открытии настроек.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Безопасность</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Не удалось сохранить параметры безопасности. Они будут действовать до закрытия приложения.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Изменить пароль...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Пароль изменён.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Здравствуйте, %1! Добро пожаловать в %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Задайте пароль</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Подтверждение пароля:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Не менее 6 символов.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Не менее 6 символов.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Пароли не совпадают.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Не удалось сохранить пароль. Убедитесь, что папка данных доступна для записи, и повторите попытку.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Справка в Интернете</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Часто задаваемые вопросы</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Связаться со службой поддержки</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>Язык изменён. Перезапустите приложение.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Не удалось перезапустить приложение. Запустите его снова, чтобы использовать новый язык.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Неверный пароль.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Импорт файлов...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Импорт папки...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>По размеру окна</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Реальный размер</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Заблокировать</translation>
    </message>
    <message>
        <source>A password change that was cut off is still pending: the library&apos;s database &quot;%1&quot; could not be read at this start. Nothing is lost and nothing has been changed: the old and the new password are both kept. Start the application again once the database can be read; the change is then completed or undone, and one of the two passwords unlocks everything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off is still pending: the library&apos;s database &quot;%1&quot; is missing or lists nothing, while the vault holds files. Nothing is lost and nothing has been changed: the old and the new password are both kept. Start the application again once the database is back in place; the change is then completed or undone, and one of the two passwords unlocks everything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off could not be settled: no file or album in the library&apos;s database is stored under either the old or the new password. Nothing has been removed: the credentials of both are kept, and your current password still unlocks the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off left new credentials that cannot be read in the data folder &quot;%1&quot;. Nothing has been removed, and your current password still unlocks the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password change that was cut off could not be completed: the data folder &quot;%1&quot; could not be written. Nothing is lost: your files are stored under your new password. Start the application again once the folder can be written; your new password then unlocks everything. Until then your old password unlocks the application, but its library is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file or album is stored under this password, but the library&apos;s database holds %1 file(s) and %2 album(s) stored under another password. Nothing has been removed: they are shown when the password they were stored under is in use.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Filename: %1<byte value="xd"/>
Creation Date: %2<byte value="xd"/>
Imported Date: %3</source>
        <translation>Имя файла: %1<byte value="xd"/>
Дата создания: %2<byte value="xd"/>
Дата импорта: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Имя: %1<byte value="xd"/>
Дата создания: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Недопустимые параметры развертывания:
%1</translation>
    </message>
    <message>
        <source>Another copy of the program has the data folder
%1
open. Only one copy at a time can use it: close the other copy, then start this one again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder
%1
could not be locked (%2), so the program cannot tell whether another copy of it has the folder open. Two copies at once can leave pictures that no password opens.

Open it only when no other copy of the program is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
