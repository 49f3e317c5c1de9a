<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da">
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
        <translation>Gammel adgangskode:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Ny adgangskode:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Bekræft ny adgangskode:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Indtast din adgangskode.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Adgangskoden er forkert.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Mindst 6 tegn.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Adgangskoderne er ikke ens.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Adgangskoden kunne ikke ændres. Din gamle adgangskode er stadig i brug.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Adgangskoden kunne ikke ændres, og biblioteket kunne ikke sættes tilbage til din gamle adgangskode. Intet er gået tabt: indtil programmet lukkes, låser din gamle adgangskode det stadig op, og fra næste start gør din nye adgangskode. Prøv igen med den samme nye adgangskode for at fuldføre ændringen nu.</translation>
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
        <translation>Lås</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksportér</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Føj til favoritter</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Tilbage</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Rotér mod venstre</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rotér mod højre</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Den aktuelle fil kan ikke åbnes. Den er enten beskadiget eller understøttes ikke.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Rotationen kunne ikke gemmes.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 er fjernet fra Favoritter.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 er føjet til Favoritter.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Føj til favoritter</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Fjern fra favoritter</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>%1 kunne ikke eksporteres.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 er eksporteret.</translation>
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
        <translation>Bibliotek</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Importér filer</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importér mappe</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortér</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Føj til favoritter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Slet</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksportér</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lås</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrér</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Sortér efter navn</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Sortér efter type</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Sortér efter oprettelsesdato</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Sortér efter importdato</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Stigende</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Faldende</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoritter</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nyt album</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Fjern album</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 fil(er)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 foto(s)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 PDF-fil(er)</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 video(er)</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 album</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Bibliotekets database kunne ikke åbnes, så der kan ikke importeres filer.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importerer</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>%1 fil(er) kunne ikke importeres.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Ingen understøttede filer blev importeret</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>De importerede filer kunne ikke registreres i bibliotekets database; intet blev importeret.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 fil(er) er importeret, %2 fil(er) kunne ikke importeres.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 fil(er) er krypteret og importeret til biblioteket. Vil du føje dem til et album?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Vis ikke igen.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Indtast din adgangskode.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 fil(er) er eksporteret.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>%1 fil(er) kunne ikke eksporteres.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 fil(er) er eksporteret, %2 fil(er) kunne ikke eksporteres.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Markér alle</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Invertér markering</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Åbn</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Omdøb</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Fjern fra favoritter</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Fjern fra album</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Føj til album</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 fil(er) er føjet til %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Indtast albummets navn:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Indtast et albumnavn.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Er du sikker på, at du vil fjerne de valgte album fra biblioteket?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Er du sikker på, at du vil slette de valgte filer permanent fra biblioteket?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Fjerner...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Er du sikker på, at du vil fjerne de valgte filer fra favoritterne?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Er du sikker på, at du vil fjerne de valgte filer fra albummet?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 fil(er) er føjet til Favoritter.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Der findes allerede et album med dette navn i biblioteket.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Et navn kan ikke være &quot;.&quot; eller &quot;..&quot; og må ikke indeholde &quot;/&quot; eller &quot;\&quot;.</translation>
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
        <translation>Hej %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Adgangskode:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Lås op</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Mindst 6 tegn.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Adgangskoden er forkert.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Adgangskode</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Adgangskoden er forkert.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Sikkerhedsniveau:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Høj</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Lås automatisk, når programmet minimeres.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Standardniveau</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>På dette niveau skal du indtaste adgangskoden igen, når du vil eksportere eller åbne indstillingerne.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Indstillinger</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Luk</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sikkerhed</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Sikkerhedsindstillingerne kunne ikke gemmes. De gælder, indtil programmet lukkes.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Skift adgangskode...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Adgangskode</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Din adgangskode er ændret.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Hej %1, velkommen til %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Opret din adgangskode</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Adgangskode:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Bekræft adgangskode:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Mindst 6 tegn.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Færdig</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Mindst 6 tegn.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Adgangskoderne er ikke ens.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Adgangskoden kunne ikke gemmes. Kontrollér, at der kan skrives i datamappen, og prøv igen.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimer</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Gendan</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Luk</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjælp</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprog</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Onlinehjælp</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Ofte stillede spørgsmål</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Kontakt kundeservice</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Om</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>Sproget er skiftet. Genstart programmet.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Programmet kunne ikke genstartes. Start det igen for at bruge det nye sprog.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Adgangskode</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Adgangskoden er forkert.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Filer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Rediger</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vis</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Importér filer...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importér mappe...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Indstillinger...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Afslut</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom ind</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom ud</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Tilpas</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Faktisk størrelse</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lås</translation>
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
        <translation>Filnavn: %1<byte value="xd"/>
Oprettelsesdato: %2<byte value="xd"/>
Importdato: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Navn: %1<byte value="xd"/>
Oprettelsesdato: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Åbn fil</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Gem fil</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Installationsindstillingerne er ugyldige:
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
