<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb">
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
        <translation>Gammelt passord:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nytt passord:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Bekreft nytt passord:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Skriv inn passordet ditt.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Passordet er feil.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Minst 6 tegn.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Passordene er ikke like.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Passordet kunne ikke endres. Det gamle passordet ditt er fortsatt i bruk.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Passordet kunne ikke endres, og biblioteket kunne ikke settes tilbake til det gamle passordet ditt. Ingenting er tapt: til programmet lukkes, låser det gamle passordet ditt det fortsatt opp, og fra neste oppstart gjør det nye passordet det. Prøv igjen med det samme nye passordet for å fullføre endringen nå.</translation>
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
        <translation>Eksporter</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Legg til i favoritter</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Tilbake</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Roter mot venstre</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Roter mot høyre</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Den gjeldende filen kan ikke åpnes. Den er enten skadet eller støttes ikke.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Rotasjonen kunne ikke lagres.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 er fjernet fra Favoritter.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 er lagt til i Favoritter.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Legg til i favoritter</translation>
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
        <translation>%1 er eksportert.</translation>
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
        <translation>Importer filer</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importer mappe</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sorter</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Legg til i favoritter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Slett</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksporter</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lås</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Sorter etter navn</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Sorter etter type</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Sorter etter opprettelsesdato</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Sorter etter importdato</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Stigende</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Synkende</translation>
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
        <translation>Nytt album</translation>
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
        <translation>%1 bilde(r)</translation>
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
        <translation>Bibliotekets database kunne ikke åpnes, så ingen filer kan importeres.</translation>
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
        <translation>Ingen støttede filer ble importert</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>De importerte filene kunne ikke registreres i bibliotekets database; ingenting ble importert.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 fil(er) er importert, %2 fil(er) kunne ikke importeres.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 fil(er) er kryptert og importert til biblioteket. Vil du legge dem til i et album?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Ikke vis igjen.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Skriv inn passordet ditt.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 fil(er) er eksportert.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>%1 fil(er) kunne ikke eksporteres.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 fil(er) er eksportert, %2 fil(er) kunne ikke eksporteres.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Merk alt</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Inverter merking</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Åpne</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Gi nytt navn</translation>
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
        <translation>Legg til i album</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 fil(er) er lagt til i %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Skriv inn navnet på albumet:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Skriv inn et albumnavn.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Er du sikker på at du vil fjerne de valgte albumene fra biblioteket?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Er du sikker på at du vil slette de valgte filene permanent fra biblioteket?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Fjerner...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Er du sikker på at du vil fjerne de valgte filene fra favorittene?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Er du sikker på at du vil fjerne de valgte filene fra albumet?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 fil(er) er lagt til i Favoritter.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Det finnes allerede et album med dette navnet i biblioteket.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Et navn kan ikke være &quot;.&quot; eller &quot;..&quot; og kan ikke inneholde &quot;/&quot; eller &quot;\&quot;.</translation>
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
        <translation>Hei %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Passord:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Lås opp</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Minst 6 tegn.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Passordet er feil.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Passord</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Passordet er feil.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Sikkerhetsnivå:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Høy</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Lås automatisk når programmet minimeres.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Standardnivå</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>På dette nivået må du skrive inn passordet på nytt når du vil eksportere eller åpne innstillingene.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Innstillinger</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sikkerhet</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Sikkerhetsinnstillingene kunne ikke lagres. De gjelder til programmet lukkes.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Endre passord...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passord</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Passordet ditt er endret.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Hei %1, velkommen til %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Angi passordet ditt</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Passord:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Bekreft passord:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Minst 6 tegn.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Ferdig</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Minst 6 tegn.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Passordene er ikke like.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Passordet kunne ikke lagres. Kontroller at det er skrivetilgang til datamappen, og prøv igjen.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Meny</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimer</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Gjenopprett</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjelp</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Språk</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Elektronisk hjelp</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Vanlige spørsmål</translation>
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
        <translation>Språket er byttet. Start programmet på nytt.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Programmet kunne ikke startes på nytt. Start det igjen for å bruke det nye språket.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passord</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Passordet er feil.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fil</translation>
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
        <translation>Importer filer...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importer mappe...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Innstillinger...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Avslutt</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom inn</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom ut</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Tilpass</translation>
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
Opprettelsesdato: %2<byte value="xd"/>
Importdato: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Navn: %1<byte value="xd"/>
Opprettelsesdato: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Åpne fil</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Lagre fil</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Distribusjonsinnstillingene er ugyldige:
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
