#pragma once

// Loads the deployment settings; on a bad file tells the user and returns
// false (the vault must not be opened under values it was not made with).
bool checkDeploymentSettings();

// The start's first step with the data folder: takes it for this process
// (DataFolderLock) before anything reads, makes or changes anything in it,
// then installs the translations, of the saved language once the folder is
// this process's (the system's for what it says before). False when the
// program must end: another copy has the folder open (the user is told), or
// it could not be locked and the user chose to quit rather than open it
// unguarded. A folder that cannot be written and takes no lock opens
// without the lock; that run writes nothing there (PasswordChange).
bool openDataFolder();
