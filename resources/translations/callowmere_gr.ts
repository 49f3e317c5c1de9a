<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el">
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
        <translation>Παλιός κωδικός πρόσβασης:</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Νέος κωδικός πρόσβασης:</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Επιβεβαίωση νέου κωδικού:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Ακύρωση</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Εισαγάγετε τον κωδικό πρόσβασής σας.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Ο κωδικός πρόσβασης είναι λανθασμένος.</translation>
    </message>
    <message>
        <source>Atleast 6 characters long.</source>
        <translation>Τουλάχιστον 6 χαρακτήρες.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Οι κωδικοί πρόσβασης δεν ταιριάζουν.</translation>
    </message>
    <message>
        <source>The password could not be changed. Your old password is still in use.</source>
        <translation>Δεν ήταν δυνατή η αλλαγή του κωδικού πρόσβασης. Ο παλιός κωδικός σας παραμένει σε χρήση.</translation>
    </message>
    <message>
        <source>The password could not be changed, and the library could not be returned to your old password. Nothing is lost: until the application closes, your old password still unlocks it, and from its next start your new password does. To finish the change now, try again with the same new password.</source>
        <translation>Δεν ήταν δυνατή η αλλαγή του κωδικού πρόσβασης ούτε η επαναφορά της βιβλιοθήκης στον παλιό κωδικό σας. Δεν χάθηκε τίποτα: μέχρι να κλείσει η εφαρμογή, ο παλιός κωδικός σας εξακολουθεί να την ξεκλειδώνει, και από την επόμενη εκκίνηση την ξεκλειδώνει ο νέος. Για να ολοκληρώσετε την αλλαγή τώρα, δοκιμάστε ξανά με τον ίδιο νέο κωδικό.</translation>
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
        <translation>Κλείδωμα</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Εξαγωγή</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Προσθήκη στα αγαπημένα</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Πίσω</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Περιστροφή αριστερά</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Περιστροφή δεξιά</translation>
    </message>
    <message>
        <source>The current file cannot be opened. It is either damaged or unsupported.</source>
        <translation>Δεν είναι δυνατό το άνοιγμα του τρέχοντος αρχείου. Είναι κατεστραμμένο ή δεν υποστηρίζεται.</translation>
    </message>
    <message>
        <source>The rotation could not be saved.</source>
        <translation>Δεν ήταν δυνατή η αποθήκευση της περιστροφής.</translation>
    </message>
    <message>
        <source>%1 have been removed from Favorites.</source>
        <translation>Το %1 αφαιρέθηκε από τα Αγαπημένα.</translation>
    </message>
    <message>
        <source>%1 have been added to Favorites.</source>
        <translation>Το %1 προστέθηκε στα Αγαπημένα.</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Προσθήκη στα αγαπημένα</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Αφαίρεση από τα αγαπημένα</translation>
    </message>
    <message>
        <source>%1 could not be exported.</source>
        <translation>Δεν ήταν δυνατή η εξαγωγή: %1.</translation>
    </message>
    <message>
        <source>%1 have been exported.</source>
        <translation>Έγινε εξαγωγή του %1.</translation>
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
        <translation>Βιβλιοθήκη</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Εισαγωγή αρχείων</translation>
    </message>
    <message>
        <source>Import Folder</source>
        <translation>Εισαγωγή φακέλου</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ταξινόμηση</translation>
    </message>
    <message>
        <source>Add To Favorites</source>
        <translation>Προσθήκη στα αγαπημένα</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Διαγραφή</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Εξαγωγή</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Κλείδωμα</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Φίλτρο</translation>
    </message>
    <message>
        <source>Order by Name</source>
        <translation>Ταξινόμηση κατά όνομα</translation>
    </message>
    <message>
        <source>Order by Type</source>
        <translation>Ταξινόμηση κατά τύπο</translation>
    </message>
    <message>
        <source>Order by Creation Date</source>
        <translation>Ταξινόμηση κατά ημερομηνία δημιουργίας</translation>
    </message>
    <message>
        <source>Order by Imported Date</source>
        <translation>Ταξινόμηση κατά ημερομηνία εισαγωγής</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Αύξουσα</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Φθίνουσα</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Αγαπημένα</translation>
    </message>
    <message>
        <source>Albums</source>
        <translation>Άλμπουμ</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Νέο άλμπουμ</translation>
    </message>
    <message>
        <source>Remove Album</source>
        <translation>Αφαίρεση άλμπουμ</translation>
    </message>
    <message>
        <source>%1 File(s)</source>
        <translation>%1 αρχείο(α)</translation>
    </message>
    <message>
        <source>%1 Photo(s)</source>
        <translation>%1 φωτογραφία(ες)</translation>
    </message>
    <message>
        <source>%1 PDF file(s)</source>
        <translation>%1 αρχείο(α) PDF</translation>
    </message>
    <message>
        <source>%1 Video(s)</source>
        <translation>%1 βίντεο</translation>
    </message>
    <message>
        <source>%1 Album(s)</source>
        <translation>%1 άλμπουμ</translation>
    </message>
    <message>
        <source>The library&apos;s database could not be opened, so no files can be imported.</source>
        <translation>Δεν ήταν δυνατό το άνοιγμα της βάσης δεδομένων της βιβλιοθήκης, επομένως δεν είναι δυνατή η εισαγωγή αρχείων.</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Εισαγωγή σε εξέλιξη</translation>
    </message>
    <message>
        <source>%1 file(s) could not be imported.</source>
        <translation>Δεν ήταν δυνατή η εισαγωγή %1 αρχείου(ων).</translation>
    </message>
    <message>
        <source>No supported files imported</source>
        <translation>Δεν εισήχθη κανένα υποστηριζόμενο αρχείο</translation>
    </message>
    <message>
        <source>The imported files could not be recorded in the library&apos;s database; nothing was imported.</source>
        <translation>Δεν ήταν δυνατή η καταχώριση των εισαγόμενων αρχείων στη βάση δεδομένων της βιβλιοθήκης. Δεν εισήχθη τίποτα.</translation>
    </message>
    <message>
        <source>%1 file(s) have been imported, %2 file(s) could not be imported.</source>
        <translation>Εισήχθησαν %1 αρχείο(α), δεν ήταν δυνατή η εισαγωγή %2 αρχείου(ων).</translation>
    </message>
    <message>
        <source>%1 files(s) have been encrypted and imported into the library, do you want to add them to an album?</source>
        <translation>%1 αρχείο(α) κρυπτογραφήθηκαν και εισήχθησαν στη βιβλιοθήκη. Θέλετε να τα προσθέσετε σε άλμπουμ;</translation>
    </message>
    <message>
        <source>Do not show again.</source>
        <translation>Να μην εμφανιστεί ξανά.</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Εισαγάγετε τον κωδικό πρόσβασής σας.</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported.</source>
        <translation>Έγινε εξαγωγή %1 αρχείου(ων).</translation>
    </message>
    <message>
        <source>%1 file(s) could not be exported.</source>
        <translation>Δεν ήταν δυνατή η εξαγωγή %1 αρχείου(ων).</translation>
    </message>
    <message>
        <source>%1 file(s) have been exported, %2 file(s) could not be exported.</source>
        <translation>Έγινε εξαγωγή %1 αρχείου(ων), δεν ήταν δυνατή η εξαγωγή %2 αρχείου(ων).</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Επιλογή όλων</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>Αντιστροφή επιλογής</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Άνοιγμα</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Μετονομασία</translation>
    </message>
    <message>
        <source>Remove From Favorites</source>
        <translation>Αφαίρεση από τα αγαπημένα</translation>
    </message>
    <message>
        <source>Remove From Album</source>
        <translation>Αφαίρεση από το άλμπουμ</translation>
    </message>
    <message>
        <source>Add To Album</source>
        <translation>Προσθήκη σε άλμπουμ</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to %2.</source>
        <translation>Προστέθηκαν %1 αρχείο(α) στο %2.</translation>
    </message>
    <message>
        <source>Please input your album name:</source>
        <translation>Εισαγάγετε το όνομα του άλμπουμ:</translation>
    </message>
    <message>
        <source>Please input album name.</source>
        <translation>Εισαγάγετε όνομα άλμπουμ.</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected album(s) from the library?</source>
        <translation>Θέλετε σίγουρα να αφαιρέσετε τα επιλεγμένα άλμπουμ από τη βιβλιοθήκη;</translation>
    </message>
    <message>
        <source>Are you sure you want to permanently delete the selected files(s) in the library?</source>
        <translation>Θέλετε σίγουρα να διαγράψετε οριστικά τα επιλεγμένα αρχεία από τη βιβλιοθήκη;</translation>
    </message>
    <message>
        <source>Removing...</source>
        <translation>Αφαίρεση...</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the favorites?</source>
        <translation>Θέλετε σίγουρα να αφαιρέσετε τα επιλεγμένα αρχεία από τα αγαπημένα;</translation>
    </message>
    <message>
        <source>Are you sure you want to remove the selected files(s) from the album?</source>
        <translation>Θέλετε σίγουρα να αφαιρέσετε τα επιλεγμένα αρχεία από το άλμπουμ;</translation>
    </message>
    <message>
        <source>%1 file(s) have been added to Favorites.</source>
        <translation>Προστέθηκαν %1 αρχείο(α) στα Αγαπημένα.</translation>
    </message>
    <message>
        <source>An album with this name already exists in the library.</source>
        <translation>Υπάρχει ήδη άλμπουμ με αυτό το όνομα στη βιβλιοθήκη.</translation>
    </message>
    <message>
        <source>A name cannot be &quot;.&quot; or &quot;..&quot; and cannot contain &quot;/&quot; or &quot;\&quot;.</source>
        <translation>Ένα όνομα δεν μπορεί να είναι &quot;.&quot; ή &quot;..&quot; και δεν μπορεί να περιέχει &quot;/&quot; ή &quot;\&quot;.</translation>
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
        <translation>Γεια σου %1</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Κωδικός πρόσβασης:</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Ξεκλείδωμα</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Τουλάχιστον 6 χαρακτήρες.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Ο κωδικός πρόσβασης είναι λανθασμένος.</translation>
    </message>
</context>
<context>
    <name>IQPasswordPrompt</name>
    <message>
        <source>Password</source>
        <translation>Κωδικός πρόσβασης</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Ο κωδικός πρόσβασης είναι λανθασμένος.</translation>
    </message>
</context>
<context>
    <name>IQSecurityFrame</name>
    <message>
        <source>Security Level:</source>
        <translation>Επίπεδο ασφαλείας:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Τυπικό</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Υψηλό</translation>
    </message>
    <message>
        <source>Automatically locks when application is minimized.</source>
        <translation>Αυτόματο κλείδωμα κατά την ελαχιστοποίηση της εφαρμογής.</translation>
    </message>
    <message>
        <source>Standard level</source>
        <translation>Τυπικό επίπεδο</translation>
    </message>
    <message>
        <source>At this level, you need to input password again when you want to export and enter Preferences.</source>
        <translation>Σε αυτό το επίπεδο, ο κωδικός πρόσβασης ζητείται ξανά για την εξαγωγή και για το άνοιγμα των ρυθμίσεων.</translation>
    </message>
</context>
<context>
    <name>IQSettingsDialog</name>
    <message>
        <source>Settings...</source>
        <translation>Ρυθμίσεις</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Λογαριασμός</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Ασφάλεια</translation>
    </message>
    <message>
        <source>The security settings could not be saved. They apply until the application is closed.</source>
        <translation>Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων ασφαλείας. Ισχύουν μέχρι να κλείσει η εφαρμογή.</translation>
    </message>
</context>
<context>
    <name>IQSettingsFrame</name>
    <message>
        <source>Change Password...</source>
        <translation>Αλλαγή κωδικού πρόσβασης...</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Κωδικός πρόσβασης</translation>
    </message>
    <message>
        <source>Your password has been reset.</source>
        <translation>Ο κωδικός πρόσβασής σας άλλαξε.</translation>
    </message>
</context>
<context>
    <name>IQWelcomeFrame</name>
    <message>
        <source>Hello %1</source>
        <translation>Γεια σου %1, καλώς ήρθες στο %2</translation>
    </message>
    <message>
        <source>Please set up your password</source>
        <translation>Ορίστε τον κωδικό πρόσβασής σας</translation>
    </message>
    <message>
        <source>Please input your password.</source>
        <translation>Κωδικός πρόσβασης:</translation>
    </message>
    <message>
        <source>Password confirm:</source>
        <translation>Επιβεβαίωση κωδικού:</translation>
    </message>
    <message>
        <source>* At least 6 characters long.</source>
        <translation>* Τουλάχιστον 6 χαρακτήρες.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Τέλος</translation>
    </message>
    <message>
        <source>At least 6 characters long.</source>
        <translation>Τουλάχιστον 6 χαρακτήρες.</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>Οι κωδικοί πρόσβασης δεν ταιριάζουν.</translation>
    </message>
    <message>
        <source>The password could not be saved. Check that the data folder is writable and try again.</source>
        <translation>Δεν ήταν δυνατή η αποθήκευση του κωδικού πρόσβασης. Ελέγξτε ότι ο φάκελος δεδομένων είναι εγγράψιμος και δοκιμάστε ξανά.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Menu</source>
        <translation>Μενού</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Ελαχιστοποίηση</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Επαναφορά</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Κλείσιμο</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Βοήθεια</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Γλώσσα</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Ηλεκτρονική βοήθεια</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <translation>Συχνές ερωτήσεις προϊόντος</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <translation>Επικοινωνία με την εξυπηρέτηση πελατών</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <translation>Σχετικά</translation>
    </message>
    <message>
        <source>The language is switched successfully, please restart your application.</source>
        <translation>Η γλώσσα άλλαξε. Επανεκκινήστε την εφαρμογή.</translation>
    </message>
    <message>
        <source>The application could not be restarted. Please start it again to use the new language.</source>
        <translation>Δεν ήταν δυνατή η επανεκκίνηση της εφαρμογής. Ξεκινήστε την ξανά για να χρησιμοποιήσετε τη νέα γλώσσα.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Κωδικός πρόσβασης</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Ο κωδικός πρόσβασης είναι λανθασμένος.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Αρχείο</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Επεξεργασία</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Προβολή</translation>
    </message>
    <message>
        <source>Import Files...</source>
        <translation>Εισαγωγή αρχείων...</translation>
    </message>
    <message>
        <source>Import Folder...</source>
        <translation>Εισαγωγή φακέλου...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Ρυθμίσεις...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Έ&amp;ξοδος</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Μεγέθυνση</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Σμίκρυνση</translation>
    </message>
    <message>
        <source>Fit In</source>
        <translation>Προσαρμογή</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Πραγματικό μέγεθος</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Κλείδωμα</translation>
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
        <translation>Όνομα αρχείου: %1<byte value="xd"/>
Ημερομηνία δημιουργίας: %2<byte value="xd"/>
Ημερομηνία εισαγωγής: %3</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Όνομα: %1<byte value="xd"/>
Ημερομηνία δημιουργίας: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Άνοιγμα αρχείου</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Αποθήκευση αρχείου</translation>
    </message>
</context>
<context>
    <name>StartupChecks</name>
    <message>
        <source>The deployment settings are not valid:
%1</source>
        <translation>Οι ρυθμίσεις εγκατάστασης δεν είναι έγκυρες:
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
