#pragma once

#include <QLoggingCategory>

// The update checker's log: one line for each way a check or a download
// ends other than with an offer, never with a key or a signature.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
