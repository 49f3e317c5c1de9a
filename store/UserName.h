#pragma once

#include <QString>

// Platform layer: the login name of the account running the process, the
// user's identity for the credentials and every password prompt. "" when
// it cannot be found.
QString currentUserName();
