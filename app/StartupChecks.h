#pragma once

// Loads the deployment settings; on a bad file tells the user and returns
// false (the vault must not be opened under values it was not made with).
bool checkDeploymentSettings();

// Takes the data folder for this process (DataFolderLock) before anything
// reads it. False when the program must end: another copy has the folder
// open (the user is told), or it could not be locked and the user chose to
// quit rather than open it unguarded. A folder that cannot be written and
// has no lock file opens without the lock: no copy can write there.
bool claimDataFolder();
