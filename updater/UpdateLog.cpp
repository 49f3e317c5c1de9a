/*
 * Defines the lcUpdate logging category, which shows info messages and above by default.
 */
#include "UpdateLog.h"

Q_LOGGING_CATEGORY(lcUpdate, "tarvelo.update", QtInfoMsg)
