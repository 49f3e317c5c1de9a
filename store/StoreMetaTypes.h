#pragma once

#include "IQFileItem.h"
#include "QMovieProxy.h"

#include <QList>
#include <QMetaType>

#include <memory>

// Registers by name the types that the worker threads send in queued
// signals: "std::shared_ptr<IQEncryptedFile>",
// "QList<std::shared_ptr<IQEncryptedFile>>", "QList<std::shared_ptr<IQFileItem>>",
// "std::shared_ptr<IQFileItem>" and "QMovieProxy*". Start-up calls it once,
// on the GUI thread, before any worker exists; calling it again is harmless.
void registerStoreMetaTypes();
