<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>IQLibraryFrame</name>
    <message>
        <source>Library</source>
        <translation>Kitaplık</translation>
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
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Filename: %1<byte value="xd"/>
Creation Date: %2<byte value="xd"/>
Imported Date: %3</source>
        <translation>Dosya adı: %1</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Ad: %1</translation>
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
</context>
</TS>
