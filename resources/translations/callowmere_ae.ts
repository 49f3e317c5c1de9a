<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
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
        <translation>كلمة المرور القديمة:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>كلمة المرور الجديدة:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>تأكيد كلمة المرور الجديدة:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>يرجى إدخال كلمة المرور.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>كلمة المرور غير صحيحة.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>يجب ألا يقل الطول عن 6 أحرف.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>كلمتا المرور غير متطابقتين.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>تعذر تغيير كلمة المرور. لا تزال كلمة المرور القديمة قيد الاستخدام.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>تعذر تغيير كلمة المرور، وتعذرت إعادة المكتبة إلى كلمة المرور القديمة. لم يُفقد شيء: حتى إغلاق التطبيق تظل كلمة المرور القديمة تفتحه، ومن بدء تشغيله التالي تفتحه كلمة المرور الجديدة. لإتمام التغيير الآن، أعد المحاولة باستخدام كلمة المرور الجديدة نفسها.</translation>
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
        <translation>قفل</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>تصدير</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>تدوير لليسار</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>تدوير لليمين</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>تعذر فتح الملف الحالي. إما أنه تالف أو غير مدعوم.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>تعذر حفظ التدوير.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>تمت إزالة %1 من المفضلة.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>تمت إضافة %1 إلى المفضلة.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>إزالة من المفضلة</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>تعذر تصدير %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>تم تصدير %1.</translation>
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
        <translation>المكتبة</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>استيراد ملفات</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>استيراد مجلد</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>فرز</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>إضافة إلى المفضلة</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>تصدير</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>قفل</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>تصفية</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>ترتيب حسب الاسم</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>ترتيب حسب النوع</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>ترتيب حسب تاريخ الإنشاء</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>ترتيب حسب تاريخ الاستيراد</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>تصاعدي</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>تنازلي</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>الألبومات</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>ألبوم جديد</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>إزالة الألبوم</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>الملفات: %1</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>الصور: %1</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>ملفات PDF: %1</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>مقاطع الفيديو: %1</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>الألبومات: %1</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>تعذر فتح قاعدة بيانات المكتبة، لذا لا يمكن استيراد أي ملفات.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>جارٍ الاستيراد</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>عدد الملفات التي تعذر استيرادها: %1.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>لم يتم استيراد أي ملفات مدعومة</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>تعذر تسجيل الملفات المستوردة في قاعدة بيانات المكتبة؛ لم يتم استيراد أي شيء.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>عدد الملفات المستوردة: %1، وعدد الملفات التي تعذر استيرادها: %2.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>تم تشفير %1 من الملفات واستيرادها إلى المكتبة. هل تريد إضافتها إلى ألبوم؟</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>عدم الإظهار مرة أخرى.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>يرجى إدخال كلمة المرور.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>عدد الملفات المصدّرة: %1.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>عدد الملفات التي تعذر تصديرها: %1.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>عدد الملفات المصدّرة: %1، وعدد الملفات التي تعذر تصديرها: %2.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>تحديد الكل</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>عكس التحديد</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>إعادة تسمية</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>إزالة من المفضلة</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>إزالة من الألبوم</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>إضافة إلى ألبوم</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>تمت إضافة %1 من الملفات إلى %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>يرجى إدخال اسم الألبوم:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>يرجى إدخال اسم الألبوم.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>هل تريد بالتأكيد إزالة الألبومات المحددة من المكتبة؟</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>هل تريد بالتأكيد حذف الملفات المحددة من المكتبة نهائيًا؟</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>جارٍ الإزالة...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>هل تريد بالتأكيد إزالة الملفات المحددة من المفضلة؟</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>هل تريد بالتأكيد إزالة الملفات المحددة من الألبوم؟</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>تمت إضافة %1 من الملفات إلى المفضلة.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>يوجد ألبوم بهذا الاسم في المكتبة بالفعل.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>لا يمكن أن يكون الاسم &quot;.&quot; أو &quot;..&quot; ولا يمكن أن يحتوي على &quot;/&quot; أو &quot;\&quot;.</translation>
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
        <translation>مرحبًا %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>كلمة المرور:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>فتح القفل</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>يجب ألا يقل الطول عن 6 أحرف.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>كلمة المرور غير صحيحة.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>كلمة المرور غير صحيحة.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>مستوى الأمان:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>قياسي</translation>
    </message>
    <message>
        <source>High</source>
        <translation>عالٍ</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>القفل تلقائيًا عند تصغير التطبيق.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>المستوى القياسي</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>في هذا المستوى، يلزمك إدخال كلمة المرور مرة أخرى عند التصدير وعند فتح الإعدادات.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>تعذر حفظ إعدادات الأمان. ستظل سارية حتى إغلاق التطبيق.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>تغيير كلمة المرور...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>تم تغيير كلمة المرور.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>مرحبًا %1، أهلًا بك في %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>يرجى إعداد كلمة المرور</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>كلمة المرور:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>تأكيد كلمة المرور:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* يجب ألا يقل الطول عن 6 أحرف.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>يجب ألا يقل الطول عن 6 أحرف.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>كلمتا المرور غير متطابقتين.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>تعذّر حفظ كلمة المرور. تحقق من إمكانية الكتابة في مجلد البيانات ثم حاول مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>القائمة</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>استعادة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>تعليمات</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>التعليمات عبر الإنترنت</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>الأسئلة الشائعة عن المنتج</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>الاتصال بخدمة العملاء</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>تم تغيير اللغة بنجاح، يرجى إعادة تشغيل التطبيق.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>تعذرت إعادة تشغيل التطبيق. يرجى تشغيله مرة أخرى لاستخدام اللغة الجديدة.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>كلمة المرور غير صحيحة.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ملف</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تحرير</translation>
    </message>
    <message>
        <source>View</source>
        <translation>عرض</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>استيراد ملفات...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>استيراد مجلد...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>الإعدادات...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;خروج</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>تصغير العرض</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>ملاءمة النافذة</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>الحجم الفعلي</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>قفل</translation>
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
        <translation>اسم الملف: %1<byte value="xd"/>
تاريخ الإنشاء: %2<byte value="xd"/>
تاريخ الاستيراد: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>الاسم: %1<byte value="xd"/>
تاريخ الإنشاء: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>فتح ملف</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>حفظ الملف</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>إعدادات النشر غير صالحة:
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
