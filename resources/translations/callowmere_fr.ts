<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Ancien mot de passe :</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Nouveau mot de passe :</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Confirmer le nouveau mot de passe :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Veuillez saisir votre mot de passe.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Le mot de passe est incorrect.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Au moins 6 caractères.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Les mots de passe ne correspondent pas.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Impossible de modifier le mot de passe. Votre ancien mot de passe reste en vigueur.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Impossible de modifier le mot de passe, et la bibliothèque n&apos;a pas pu être rétablie avec votre ancien mot de passe. Rien n&apos;est perdu : jusqu&apos;à la fermeture de l&apos;application, votre ancien mot de passe la déverrouille encore, et à partir du prochain démarrage, ce sera votre nouveau mot de passe. Pour terminer la modification maintenant, réessayez avec le même nouveau mot de passe.</translation>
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
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Faire pivoter à gauche</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Faire pivoter à droite</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Impossible d&apos;ouvrir le fichier actuel. Il est endommagé ou n&apos;est pas pris en charge.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Impossible d&apos;enregistrer la rotation.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>%1 a été retiré des Favoris.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>%1 a été ajouté aux Favoris.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>Impossible d&apos;exporter %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>%1 a été exporté.</translation>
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
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Importer des fichiers</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Importer un dossier</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Trier par nom</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Trier par type</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Trier par date de création</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Trier par date d&apos;importation</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Croissant</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Décroissant</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nouvel album</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Retirer l&apos;album</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 fichier(s)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 photo(s)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 fichier(s) PDF</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 vidéo(s)</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 album(s)</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Impossible d&apos;ouvrir la base de données de la bibliothèque ; aucun fichier ne peut donc être importé.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importation</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>Impossible d&apos;importer %1 fichier(s).</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Aucun fichier pris en charge n&apos;a été importé</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>Les fichiers importés n&apos;ont pas pu être enregistrés dans la base de données de la bibliothèque ; rien n&apos;a été importé.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>%1 fichier(s) importé(s), impossible d&apos;importer %2 fichier(s).</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 fichier(s) chiffré(s) et importé(s) dans la bibliothèque. Voulez-vous les ajouter à un album ?</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Ne plus afficher.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Veuillez saisir votre mot de passe.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>%1 fichier(s) exporté(s).</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>Impossible d&apos;exporter %1 fichier(s).</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>%1 fichier(s) exporté(s), impossible d&apos;exporter %2 fichier(s).</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Inverser la sélection</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Retirer de l&apos;album</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Ajouter à un album</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>%1 fichier(s) ajouté(s) à %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Veuillez saisir le nom de l&apos;album :</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Veuillez saisir un nom d&apos;album.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Voulez-vous vraiment retirer le ou les albums sélectionnés de la bibliothèque ?</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Voulez-vous vraiment supprimer définitivement le ou les fichiers sélectionnés de la bibliothèque ?</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Suppression...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Voulez-vous vraiment retirer le ou les fichiers sélectionnés des favoris ?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Voulez-vous vraiment retirer le ou les fichiers sélectionnés de l&apos;album ?</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>%1 fichier(s) ajouté(s) aux Favoris.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Un album portant ce nom existe déjà dans la bibliothèque.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Un nom ne peut pas être &quot;.&quot; ou &quot;..&quot; et ne peut contenir ni &quot;/&quot; ni &quot;\&quot;.</translation>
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
        <translation>Bonjour %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Déverrouiller</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Au moins 6 caractères.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Le mot de passe est incorrect.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Le mot de passe est incorrect.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Niveau de sécurité :</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Élevé</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Verrouiller automatiquement lorsque l&apos;application est réduite.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Niveau standard</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>À ce niveau, vous devez saisir à nouveau votre mot de passe pour exporter et pour ouvrir les paramètres.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Impossible d&apos;enregistrer les paramètres de sécurité. Ils restent appliqués jusqu&apos;à la fermeture de l&apos;application.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Modifier le mot de passe...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Votre mot de passe a été modifié.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Bonjour %1, bienvenue dans %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Veuillez définir votre mot de passe</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Confirmer le mot de passe :</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Au moins 6 caractères.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Au moins 6 caractères.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Les mots de passe ne correspondent pas.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Le mot de passe n&apos;a pas pu être enregistré. Vérifiez que le dossier de données est accessible en écriture, puis réessayez.</translation>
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
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Aide en ligne</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>FAQ du produit</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Contacter le service client</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>La langue a été changée. Veuillez redémarrer l&apos;application.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Impossible de redémarrer l&apos;application. Veuillez la relancer pour utiliser la nouvelle langue.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Le mot de passe est incorrect.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Importer des fichiers...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Importer un dossier...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Paramètres...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Verrouiller</translation>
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
        <translation>Nom du fichier : %1<byte value="xd"/>
Date de création : %2<byte value="xd"/>
Date d&apos;importation : %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Nom : %1<byte value="xd"/>
Date de création : %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Enregistrer le fichier</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Les paramètres de déploiement ne sont pas valides :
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
