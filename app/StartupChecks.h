#pragma once

// Loads the deployment settings; on a bad file tells the user and returns
// false (the vault must not be opened under values it was not made with).
bool checkDeploymentSettings();
