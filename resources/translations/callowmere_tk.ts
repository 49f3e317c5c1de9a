<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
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
        <translation>Eski parola:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Yeni parola:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Yeni parolayı onaylayın:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Lütfen parolanızı girin.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Parola yanlış.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>En az 6 karakter uzunluğunda olmalıdır.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Parolalar eşleşmiyor.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Parola değiştirilemedi. Eski parolanız kullanılmaya devam ediyor.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Parola değiştirilemedi ve kitaplık eski parolanıza geri döndürülemedi. Hiçbir şey kaybolmadı: uygulama kapanana kadar eski parolanız kilidi açmaya devam eder, bir sonraki başlatmadan itibaren yeni parolanız açar. Değişikliği şimdi tamamlamak için aynı yeni parolayla yeniden deneyin.</translation>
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
        <translation>Kilitle</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Dışa Aktar</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Sık kullanılanlara ekle</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Geri</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Sola Döndür</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Sağa Döndür</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Geçerli dosya açılamıyor. Dosya hasarlı ya da desteklenmiyor.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Döndürme kaydedilemedi.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 Sık Kullanılanlardan kaldırıldı.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 Sık Kullanılanlara eklendi.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Sık Kullanılanlara Ekle</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Sık Kullanılanlardan Kaldır</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>%1 dışa aktarılamadı.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 dışa aktarıldı.</translation>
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
        <translation>Kitaplık</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Dosyaları İçe Aktar</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Klasörü İçe Aktar</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sırala</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Sık Kullanılanlara Ekle</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Dışa Aktar</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Kilitle</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrele</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Ada Göre Sırala</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Türe Göre Sırala</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Oluşturma Tarihine Göre Sırala</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>İçe Aktarma Tarihine Göre Sırala</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Artan</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Azalan</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Sık Kullanılanlar</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Albümler</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Yeni Albüm</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Albümü Kaldır</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 Dosya</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 Fotoğraf</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 PDF dosyası</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 Video</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 Albüm</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Kitaplığın veritabanı açılamadı, bu nedenle hiçbir dosya içe aktarılamıyor.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>İçe aktarılıyor</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>%1 dosya içe aktarılamadı.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Desteklenen hiçbir dosya içe aktarılmadı</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>İçe aktarılan dosyalar kitaplığın veritabanına kaydedilemedi; hiçbir şey içe aktarılmadı.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 dosya içe aktarıldı, %2 dosya içe aktarılamadı.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 dosya şifrelendi ve kitaplığa aktarıldı. Bunları bir albüme eklemek istiyor musunuz?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Bir daha gösterme.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Lütfen parolanızı girin.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 dosya dışa aktarıldı.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>%1 dosya dışa aktarılamadı.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 dosya dışa aktarıldı, %2 dosya dışa aktarılamadı.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tümünü Seç</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Seçimi Tersine Çevir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Yeniden Adlandır</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Sık Kullanılanlardan Kaldır</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Albümden Kaldır</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Albüme Ekle</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 dosya %2 albümüne eklendi.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Lütfen albüm adını girin:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Lütfen bir albüm adı girin.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Seçili albümleri kitaplıktan kaldırmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Seçili dosyaları kitaplıktan kalıcı olarak silmek istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Kaldırılıyor...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Seçili dosyaları sık kullanılanlardan kaldırmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Seçili dosyaları albümden kaldırmak istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 dosya Sık Kullanılanlara eklendi.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Kitaplıkta bu ada sahip bir albüm zaten var.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Bir ad &quot;.&quot; veya &quot;..&quot; olamaz ve &quot;/&quot; ya da &quot;\&quot; içeremez.</translation>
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
        <translation>Merhaba %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Parola:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Kilidi Aç</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>En az 6 karakter uzunluğunda olmalıdır.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Parola yanlış.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Parola yanlış.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Güvenlik Düzeyi:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standart</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Yüksek</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Uygulama simge durumuna küçültüldüğünde otomatik olarak kilitle.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Standart düzey</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>Bu düzeyde, dışa aktarmak ve ayarlara girmek istediğinizde parolanızı yeniden girmeniz gerekir.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Hesap</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Güvenlik</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Güvenlik ayarları kaydedilemedi. Ayarlar, uygulama kapatılana kadar geçerli olacak.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Parolayı Değiştir...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Parolanız değiştirildi.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Merhaba %1, %2 uygulamasına hoş geldiniz</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Lütfen parolanızı belirleyin</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Parola:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Parolayı onaylayın:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* En az 6 karakter uzunluğunda olmalıdır.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>En az 6 karakter uzunluğunda olmalıdır.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Parolalar eşleşmiyor.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Parola kaydedilemedi. Veri klasörünün yazılabilir olduğunu denetleyip yeniden deneyin.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Simge Durumuna Küçült</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Geri Yükle</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Yardım</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Çevrimiçi Yardım</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Sık Sorulan Sorular</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Müşteri Hizmetleriyle İletişime Geçin</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Hakkında</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>Dil değiştirildi. Lütfen uygulamayı yeniden başlatın.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Uygulama yeniden başlatılamadı. Yeni dili kullanmak için uygulamayı yeniden başlatın.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parola</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Parola yanlış.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dosya</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Dosyaları İçe Aktar...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Klasörü İçe Aktar...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Ayarlar...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Çı&amp;kış</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Yakınlaştır</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Uzaklaştır</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Sığdır</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Gerçek Boyut</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Kilitle</translation>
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
        <translation>Dosya adı: %1<byte value="xd"/>
Oluşturma tarihi: %2<byte value="xd"/>
İçe aktarma tarihi: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Ad: %1<byte value="xd"/>
Oluşturma tarihi: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Dosya Aç</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Dosyayı Kaydet</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Dağıtım ayarları geçersiz:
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
