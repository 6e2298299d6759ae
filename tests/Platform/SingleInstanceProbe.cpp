// A stand-in for a starting Bramlo, for the single-instance tests: it claims
// the session as the program does and prints what it became on standard
// output. The first copy then runs until it is killed and prints "activated"
// whenever a later copy asks it to open its panel; a later copy prints its
// role, writes its message to standard error and ends with the program's exit
// status.
//
//   bramlo-single-instance-probe [NAME_WAIT_MS]

#include "Platform/linux/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>
#include <cstdlib>

namespace {

const char* roleName(bramlo::SingleInstance::Role role) {
    using Role = bramlo::SingleInstance::Role;
    switch (role) {
    case Role::first: return "first";
    case Role::handedOver: return "handedOver";
    case Role::alreadyRunning: return "alreadyRunning";
    case Role::unreachable: return "unreachable";
    case Role::cannotTell: return "cannotTell";
    }
    return "?";
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int nameWaitMs = argc > 1 ? std::atoi(argv[1]) : 3000;
    const auto lockFile = bramlo::SingleInstance::standardLockFile();
    bramlo::SingleInstance instance(QDBusConnection::sessionBus(), lockFile.value_or(std::filesystem::path()));
    const bramlo::SingleInstance::Claim claim = instance.claim(nameWaitMs);
    say(roleName(claim.role));
    if (claim.role != bramlo::SingleInstance::Role::first) {
        std::fprintf(stderr, "%s\n", claim.message.toLocal8Bit().constData());
        return claim.exitCode();
    }
    instance.onActivate = [] { say("activated"); };
    return app.exec();
}
