<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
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
        <translation>Vecchia password:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nuova password:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Conferma nuova password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Inserisci la password.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La password non è corretta.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Almeno 6 caratteri.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Le password non corrispondono.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Impossibile modificare la password. La vecchia password è ancora in uso.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Impossibile modificare la password e non è stato possibile riportare la libreria alla vecchia password. Non è andato perso nulla: fino alla chiusura dell&apos;applicazione la vecchia password continua a sbloccarla, e dal prossimo avvio la sbloccherà la nuova password. Per completare subito la modifica, riprova con la stessa nuova password.</translation>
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
        <translation>Blocca</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Ruota a sinistra</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Ruota a destra</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Impossibile aprire il file corrente. Il file è danneggiato o non supportato.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Impossibile salvare la rotazione.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 è stato rimosso dai Preferiti.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 è stato aggiunto ai Preferiti.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Rimuovi dai preferiti</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>Impossibile esportare %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 è stato esportato.</translation>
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
        <translation>Libreria</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Importa file</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importa cartella</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordina</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Blocca</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtra</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Ordina per nome</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Ordina per tipo</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Ordina per data di creazione</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Ordina per data di importazione</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Crescente</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Decrescente</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Preferiti</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuovo album</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Rimuovi album</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 foto</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 file PDF</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 video</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 album</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Impossibile aprire il database della libreria, quindi non è possibile importare file.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importazione in corso</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>Impossibile importare %1 file.</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Nessun file supportato importato</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>Impossibile registrare i file importati nel database della libreria; non è stato importato nulla.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>File importati: %1. Impossibile importare %2 file.</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>File crittografati e importati nella libreria: %1. Vuoi aggiungerli a un album?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Non mostrare più.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Inserisci la password.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>File esportati: %1.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>Impossibile esportare %1 file.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>File esportati: %1. Impossibile esportare %2 file.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Inverti selezione</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Rimuovi dai preferiti</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Rimuovi dall&apos;album</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Aggiungi all&apos;album</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>File aggiunti a %2: %1.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Inserisci il nome dell&apos;album:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Inserisci un nome per l&apos;album.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Vuoi davvero rimuovere gli album selezionati dalla libreria?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Vuoi davvero eliminare definitivamente i file selezionati dalla libreria?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Rimozione in corso...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Vuoi davvero rimuovere i file selezionati dai preferiti?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Vuoi davvero rimuovere i file selezionati dall&apos;album?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>File aggiunti ai Preferiti: %1.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Nella libreria esiste già un album con questo nome.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Un nome non può essere &quot;.&quot; o &quot;..&quot; e non può contenere &quot;/&quot; o &quot;\&quot;.</translation>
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
        <translation>Ciao %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Sblocca</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Almeno 6 caratteri.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La password non è corretta.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La password non è corretta.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Livello di sicurezza:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Blocca automaticamente quando l&apos;applicazione viene ridotta a icona.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Livello standard</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>A questo livello devi inserire di nuovo la password per esportare e per aprire le impostazioni.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicurezza</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Impossibile salvare le impostazioni di sicurezza. Restano valide fino alla chiusura dell&apos;applicazione.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Cambia password...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>La password è stata modificata.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Ciao %1, benvenuto in %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Imposta la password</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Conferma password:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Almeno 6 caratteri.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Almeno 6 caratteri.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Le password non corrispondono.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Impossibile salvare la password. Verifica che la cartella dei dati sia scrivibile e riprova.</translation>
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
        <translation>Riduci a icona</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Guida online</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Domande frequenti</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Contatta l&apos;assistenza clienti</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>La lingua è stata cambiata. Riavvia l&apos;applicazione.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Impossibile riavviare l&apos;applicazione. Avviala di nuovo per usare la nuova lingua.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>La password non è corretta.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Importa file...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importa cartella...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Impostazioni...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Adatta</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Dimensioni effettive</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Blocca</translation>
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
        <translation>Nome file: %1<byte value="xd"/>
Data di creazione: %2<byte value="xd"/>
Data di importazione: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Nome: %1<byte value="xd"/>
Data di creazione: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Apri file</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Salva file</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Le impostazioni di distribuzione non sono valide:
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
