/*
 * Makes the QApplication and hands its ownership to the caller.
 */
#include "CreateApplication.h"

std::unique_ptr<QApplication> createApplication(int& argc, char** argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
