<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv">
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
        <translation>Gammalt lösenord:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nytt lösenord:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Bekräfta nytt lösenord:</translation>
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
        <translation>Ange ditt lösenord.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Lösenordet är felaktigt.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Minst 6 tecken.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Lösenorden matchar inte.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Lösenordet kunde inte ändras. Ditt gamla lösenord gäller fortfarande.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Lösenordet kunde inte ändras, och biblioteket kunde inte återställas till ditt gamla lösenord. Inget har gått förlorat: tills programmet stängs låser ditt gamla lösenord fortfarande upp det, och från nästa start gör ditt nya lösenord det. Försök igen med samma nya lösenord för att slutföra ändringen nu.</translation>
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
        <translation>Exportera</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Lägg till i favoriter</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Tillbaka</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Rotera åt vänster</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rotera åt höger</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Den aktuella filen kan inte öppnas. Den är antingen skadad eller stöds inte.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Rotationen kunde inte sparas.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 har tagits bort från Favoriter.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 har lagts till i Favoriter.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Lägg till i favoriter</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Ta bort från favoriter</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>%1 kunde inte exporteras.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 har exporterats.</translation>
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
        <translation>Importera filer</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importera mapp</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortera</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Lägg till i favoriter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportera</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lås</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrera</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Sortera efter namn</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Sortera efter typ</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Sortera efter skapandedatum</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Sortera efter importdatum</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Stigande</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Fallande</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriter</translation>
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
        <translation>Ta bort album</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 fil(er)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 foto(n)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 PDF-fil(er)</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 video(r)</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 album</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Bibliotekets databas kunde inte öppnas, så inga filer kan importeras.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importerar</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>%1 fil(er) kunde inte importeras.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Inga filer som stöds importerades</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>De importerade filerna kunde inte registreras i bibliotekets databas; ingenting importerades.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 fil(er) har importerats, %2 fil(er) kunde inte importeras.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 fil(er) har krypterats och importerats till biblioteket. Vill du lägga till dem i ett album?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Visa inte igen.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Ange ditt lösenord.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 fil(er) har exporterats.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>%1 fil(er) kunde inte exporteras.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 fil(er) har exporterats, %2 fil(er) kunde inte exporteras.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Markera alla</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Invertera markering</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öppna</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Byt namn</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Ta bort från favoriter</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Ta bort från album</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Lägg till i album</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 fil(er) har lagts till i %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Ange albumets namn:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Ange ett albumnamn.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Vill du verkligen ta bort de markerade albumen från biblioteket?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Vill du verkligen ta bort de markerade filerna permanent från biblioteket?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Tar bort...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Vill du verkligen ta bort de markerade filerna från favoriterna?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Vill du verkligen ta bort de markerade filerna från albumet?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 fil(er) har lagts till i Favoriter.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Det finns redan ett album med det här namnet i biblioteket.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Ett namn kan inte vara &quot;.&quot; eller &quot;..&quot; och får inte innehålla &quot;/&quot; eller &quot;\&quot;.</translation>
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
        <translation>Lösenord:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Lås upp</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Minst 6 tecken.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Lösenordet är felaktigt.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Lösenord</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Lösenordet är felaktigt.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Säkerhetsnivå:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hög</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Lås automatiskt när programmet minimeras.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Standardnivå</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>På den här nivån måste du ange lösenordet igen när du vill exportera eller öppna inställningarna.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Säkerhet</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Säkerhetsinställningarna kunde inte sparas. De gäller tills programmet stängs.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Ändra lösenord...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Lösenord</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Ditt lösenord har ändrats.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Hej %1, välkommen till %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Ange ditt lösenord</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Lösenord:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Bekräfta lösenord:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Minst 6 tecken.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Minst 6 tecken.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Lösenorden matchar inte.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Lösenordet kunde inte sparas. Kontrollera att datamappen är skrivbar och försök igen.</translation>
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
        <translation>Minimera</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjälp</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Språk</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Onlinehjälp</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Vanliga frågor</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Kontakta kundtjänst</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Om</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>Språket har bytts. Starta om programmet.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Programmet kunde inte startas om. Starta det igen för att använda det nya språket.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Lösenord</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Lösenordet är felaktigt.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arkiv</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Redigera</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Visa</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Importera filer...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importera mapp...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Inställningar...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Avsluta</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zooma in</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zooma ut</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Anpassa</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Verklig storlek</translation>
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
        <translation>Filnamn: %1<byte value="xd"/>
Skapandedatum: %2<byte value="xd"/>
Importdatum: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Namn: %1<byte value="xd"/>
Skapandedatum: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Öppna fil</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Spara fil</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Distributionsinställningarna är ogiltiga:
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
