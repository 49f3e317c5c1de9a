/*
 * Registers the shared-pointer, list and movie-proxy types under the names by which queued
 * connections between threads look them up.
 */
#include "StoreMetaTypes.h"

void registerStoreMetaTypes()
{
    qRegisterMetaType<std::shared_ptr<IQEncryptedFile>>("std::shared_ptr<IQEncryptedFile>");
    qRegisterMetaType<QList<std::shared_ptr<IQEncryptedFile>>>("QList<std::shared_ptr<IQEncryptedFile>>");
    qRegisterMetaType<QList<std::shared_ptr<IQFileItem>>>("QList<std::shared_ptr<IQFileItem>>");
    qRegisterMetaType<std::shared_ptr<IQFileItem>>("std::shared_ptr<IQFileItem>");
    qRegisterMetaType<QMovieProxy*>("QMovieProxy*");
}
