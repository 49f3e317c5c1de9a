#include "CreateApplication.h"

#include "SoloApplication.h"

std::unique_ptr<QApplication> createApplication(int& argc, char** argv)
{
    // One instance per user, executable path and version: a second start
    // hands over to the first and ends here with exit code 0.
    return std::make_unique<SoloApplication>(argc, argv, false, SoloApplication::UserScope, 1000, QString());
}
