// A password change in a process of its own, for the test that kills it:
//   password_change_host <old password> <new password> <step>
// It logs in with the old password and changes it to the new one as the
// change-password dialog does. At the step named (PasswordChange::stepName)
// it kills itself with SIGKILL: no handler, no clean-up of any kind. With
// any other step ("none") it writes "change begins" on standard output just
// before the change begins and exits 0 once the password is changed.
#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "PasswordChange.h"
#include "UserName.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const char* g_stopAt = "";

void stopAt(PasswordChange::Step step)
{
    if (std::strcmp(PasswordChange::stepName(step), g_stopAt) == 0)
        std::raise(SIGKILL);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    const QByteArray step = args.at(3).toUtf8();
    g_stopAt = step.constData();
    IQPasswordManager* passwords = IQPasswordManager::instance();
    if (!passwords->loadCredentials(currentUserName()) || !passwords->verify(currentUserName(), args.at(1)))
        return 3;
    IQDatabaseMgr* catalogue = IQDatabaseMgr::instance();
    if (!catalogue->isOpen())
        return 4;
    PasswordChange::setStepHook(&stopAt);
    std::fprintf(stdout, "change begins\n");
    std::fflush(stdout);
    const auto result = PasswordChange::change(*catalogue, *passwords, currentUserName(), args.at(2));
    return result == PasswordChange::Result::Changed ? 0 : 5;
}
