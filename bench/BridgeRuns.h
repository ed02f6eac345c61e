#pragma once

// The window benchmarks measure twice: with the accessibility bridge off and
// on (as for a screen reader). The bridge only comes up on a real display
// with the accessibility bus, so the benchmark runs itself as two child
// processes on the xcb platform, one with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1,
// and prints both sets of figures. scripts/bench.sh starts a virtual X
// server, a session bus and the accessibility bus for it.
//
// A bridge with nobody listening sends nothing, so the "on" run has a
// stand-in for a screen reader beside it: a small python3-pyatspi client
// that listens to every object event of the accessibility bus, as a
// screen reader does (each such event costs the program a bus message).
//
// Without a display the "on" run cannot be made: the "off" run goes on the
// offscreen platform and the benchmark says that "on" was skipped (and
// fails, so that a missing figure is never taken for a good one).
//
//   int main(int argc, char *argv[])
//   {
//       if (const int code = BridgeRuns::runBoth(argc, argv); code != BridgeRuns::kMeasureHere)
//           return code;
//       QApplication app(argc, argv);
//       ... measure; print lines starting with BridgeRuns::label() ...
//       if (!BridgeRuns::bridgeAsAsked()) return 1;
//   }

#include <QAccessible>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace BridgeRuns {

inline constexpr int kMeasureHere = -1;
inline constexpr char kModeVariable[] = "WHEEL_BENCH_BRIDGE";

// "on" or "off" in a child; empty in the parent.
inline QByteArray mode()
{
    return qgetenv(kModeVariable);
}

// "bridge off" / "bridge on", for the figures' lines.
inline const char *label()
{
    return mode() == "on" ? "bridge on " : "bridge off";
}

// Starts the stand-in screen reader; true once it listens.
inline bool startListener(QProcess &listener)
{
    static const char script[] = "import sys, pyatspi\n"
                                 "pyatspi.Registry.registerEventListener(lambda event: None, 'object:', 'focus:')\n"
                                 "print('listening', flush=True)\n"
                                 "pyatspi.Registry.start()\n";
    listener.setProcessChannelMode(QProcess::SeparateChannels);
    listener.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(script) });
    if (!listener.waitForStarted(5000))
        return false;
    while (listener.waitForReadyRead(15000)) {
        if (listener.readAllStandardOutput().contains("listening"))
            return true;
    }
    listener.kill();
    listener.waitForFinished();
    return false;
}

// In a child: measure here (kMeasureHere). In the parent: runs the two
// children and returns the exit code for the whole benchmark.
inline int runBoth(int argc, char *argv[])
{
    if (!mode().isEmpty()) {
        // Give the bridge no chance to come up in the "off" run.
        if (mode() != "on")
            qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        return kMeasureHere;
    }
    QCoreApplication app(argc, argv);
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool bus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    int code = 0;
    for (const char *run : { "off", "on" }) {
        const bool on = qstrcmp(run, "on") == 0;
        if (on && !(display && bus)) {
            std::printf("bridge on : SKIPPED - needs a display and the accessibility bus (run scripts/bench.sh)\n");
            std::fflush(stdout);
            code = code == 0 ? 3 : code;
            continue;
        }
        QProcess listener;
        if (on && !startListener(listener)) {
            std::printf("bridge on : SKIPPED - the stand-in screen reader did not start (needs /usr/bin/python3 "
                        "and python3-pyatspi)\n");
            std::fflush(stdout);
            code = code == 0 ? 3 : code;
            continue;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kModeVariable), QString::fromLatin1(run));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), display ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        if (on)
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        std::fflush(stdout);
        child.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        if (!child.waitForStarted() || !child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "the bridge-%s run did not finish\n", run);
            code = 1;
            continue;
        }
        if (child.exitCode() != 0 && (code == 0 || code == 3))
            code = child.exitCode();
        if (on) {
            listener.kill();
            listener.waitForFinished();
        }
    }
    return code;
}

// In a child, once the window is shown: whether the bridge is as this run
// asked (on for "on", off for "off"). Says so when it is not.
inline bool bridgeAsAsked()
{
    const bool wanted = mode() == "on";
    if (QAccessible::isActive() == wanted)
        return true;
    std::fprintf(stderr, "%s: the accessibility bridge is %s\n", label(), QAccessible::isActive() ? "on" : "off");
    return false;
}

} // namespace BridgeRuns
