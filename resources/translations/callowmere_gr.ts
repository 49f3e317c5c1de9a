<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el">
<context>
    <name>IQLibraryFrame</name>
    <message>
        <source>Library</source>
        <translation>Βιβλιοθήκη</translation>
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
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Filename: %1<byte value="xd"/>
Creation Date: %2<byte value="xd"/>
Imported Date: %3</source>
        <translation>Όνομα αρχείου: %1</translation>
    </message>
    <message>
        <source>Name: %1<byte value="xd"/>
Creation Date: %2</source>
        <translation>Όνομα: %1</translation>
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
</context>
</TS>
