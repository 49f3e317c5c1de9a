<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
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
        <translation>Oud wachtwoord:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nieuw wachtwoord:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Nieuw wachtwoord bevestigen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Voer uw wachtwoord in.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Het wachtwoord is onjuist.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Minimaal 6 tekens lang.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>De wachtwoorden komen niet overeen.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Het wachtwoord kan niet worden gewijzigd. Uw oude wachtwoord blijft in gebruik.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Het wachtwoord kan niet worden gewijzigd en de bibliotheek kan niet worden teruggezet naar uw oude wachtwoord. Er gaat niets verloren: tot de toepassing wordt gesloten, ontgrendelt uw oude wachtwoord haar nog, en vanaf de volgende start uw nieuwe wachtwoord. Probeer het opnieuw met hetzelfde nieuwe wachtwoord om de wijziging nu te voltooien.</translation>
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
        <translation>Op slot</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporteren</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Toevoegen aan favorieten</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Linksom draaien</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rechtsom draaien</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Het huidige bestand kan niet worden geopend. Het is beschadigd of wordt niet ondersteund.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>De draaiing kan niet worden opgeslagen.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 is verwijderd uit Favorieten.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 is toegevoegd aan Favorieten.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Toevoegen aan favorieten</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Verwijderen uit favorieten</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>%1 kan niet worden geëxporteerd.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 is geëxporteerd.</translation>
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
        <translation>Bibliotheek</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Bestanden importeren</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Map importeren</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sorteren</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Toevoegen aan favorieten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporteren</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Op slot</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filteren</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Sorteren op naam</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Sorteren op type</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Sorteren op aanmaakdatum</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Sorteren op importdatum</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Oplopend</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Aflopend</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorieten</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nieuw album</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Album verwijderen</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 bestand(en)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 foto(&apos;s)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 pdf-bestand(en)</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 video(&apos;s)</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 album(s)</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>De database van de bibliotheek kan niet worden geopend. Er kunnen daarom geen bestanden worden geïmporteerd.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Bezig met importeren</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>Kan %1 bestand(en) niet importeren.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Geen ondersteunde bestanden geïmporteerd</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>De geïmporteerde bestanden kunnen niet worden vastgelegd in de database van de bibliotheek; er is niets geïmporteerd.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 bestand(en) geïmporteerd, %2 bestand(en) konden niet worden geïmporteerd.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 bestand(en) zijn versleuteld en in de bibliotheek geïmporteerd. Wilt u ze aan een album toevoegen?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Niet meer weergeven.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Voer uw wachtwoord in.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 bestand(en) geëxporteerd.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>Kan %1 bestand(en) niet exporteren.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 bestand(en) geëxporteerd, %2 bestand(en) konden niet worden geëxporteerd.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles selecteren</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Selectie omkeren</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Naam wijzigen</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Verwijderen uit favorieten</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Verwijderen uit album</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Toevoegen aan album</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 bestand(en) toegevoegd aan %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Voer de naam van het album in:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Voer een albumnaam in.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Weet u zeker dat u de geselecteerde album(s) uit de bibliotheek wilt verwijderen?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Weet u zeker dat u de geselecteerde bestand(en) definitief uit de bibliotheek wilt verwijderen?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Bezig met verwijderen...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Weet u zeker dat u de geselecteerde bestand(en) uit de favorieten wilt verwijderen?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Weet u zeker dat u de geselecteerde bestand(en) uit het album wilt verwijderen?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 bestand(en) toegevoegd aan Favorieten.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Er bestaat al een album met deze naam in de bibliotheek.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Een naam kan niet &quot;.&quot; of &quot;..&quot; zijn en mag geen &quot;/&quot; of &quot;\&quot; bevatten.</translation>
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
        <translation>Hallo %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Wachtwoord:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Ontgrendelen</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Minimaal 6 tekens lang.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Het wachtwoord is onjuist.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Het wachtwoord is onjuist.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Beveiligingsniveau:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoog</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Automatisch vergrendelen wanneer de toepassing wordt geminimaliseerd.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Standaardniveau</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>Op dit niveau moet u uw wachtwoord opnieuw invoeren wanneer u wilt exporteren of de instellingen wilt openen.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Beveiliging</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>De beveiligingsinstellingen kunnen niet worden opgeslagen. Ze blijven van kracht totdat de toepassing wordt gesloten.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Wachtwoord wijzigen...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Uw wachtwoord is gewijzigd.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Hallo %1, welkom bij %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Stel uw wachtwoord in</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Wachtwoord:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Wachtwoord bevestigen:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Minimaal 6 tekens lang.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Minimaal 6 tekens lang.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>De wachtwoorden komen niet overeen.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Het wachtwoord kon niet worden opgeslagen. Controleer of de gegevensmap beschrijfbaar is en probeer het opnieuw.</translation>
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
        <translation>Minimaliseren</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Online-help</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Veelgestelde vragen</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Contact met klantenservice</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>De taal is gewijzigd. Start de toepassing opnieuw.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>De toepassing kon niet opnieuw worden gestart. Start deze opnieuw om de nieuwe taal te gebruiken.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Het wachtwoord is onjuist.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Beeld</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Bestanden importeren...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Map importeren...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Instellingen...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Inzoomen</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Uitzoomen</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Passend maken</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Werkelijke grootte</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Vergrendelen</translation>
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
        <translation>Bestandsnaam: %1<byte value="xd"/>
Aanmaakdatum: %2<byte value="xd"/>
Importdatum: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Naam: %1<byte value="xd"/>
Aanmaakdatum: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Bestand openen</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Bestand opslaan</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>De implementatie-instellingen zijn ongeldig:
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
