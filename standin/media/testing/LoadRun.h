#pragma once

#include "standin/media/RoomConfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace standin::media::testing {

// Runs this thread's event loop until `done` holds or `limitMs` of real time pass. It blocks only
// while no event is due, so it wakes for every socket, timer and posted event at once (unlike
// QTest::qWaitFor, which sleeps between passes); `done` must therefore change only from this
// thread's events, or its changer must post an event to this thread.
bool processUntil(const std::function<bool()>& done, int limitMs);

// Many members in one room, each sending chat lines, on loopback. The server runs on a thread of
// its own (so that its CPU time is its own); the members are spread over `memberThreads` threads,
// each with its own event loop, every member's connection and replica on its thread; the caller's
// thread only starts the phases and waits. At the end every member's replica is compared with the
// server's tables.
struct LoadRun {
    struct Options {
        int clients = 200;
        int linesPerClient = 5;
        int lineIntervalMs = 1000; // each member's pace; members start at spread offsets
        int joinConcurrency = 50;  // connects in flight at once, over all threads
        int memberThreads = 4;
        int limitMs = 50'000; // the whole run
        // After the chat, the same lines at the same pace over plain loopback sockets through a
        // relay on the server's thread that writes each to every member: the floor the room's
        // fan-out is measured against.
        bool bareBaseline = false;
    };
    struct Bare {
        qint64 deliveries = 0;
        double latencyP50Ms = 0;
        double latencyP99Ms = 0;
        double phaseMs = 0;
        double serverCpuMs = 0;
        double serverCpuUsPerDelivery = 0;
    };
    struct Result {
        bool completed = false;
        QString failure;
        int memberThreads = 0;
        int joined = 0;
        double joinMsAverage = 0;
        double joinMsMax = 0;
        double joinAllMs = 0; // from the first connect to the last key frame
        qint64 linesSent = 0;
        qint64 deliveries = 0; // chat lines received by members
        qint64 deliveriesExpected = 0;
        double latencyP50Ms = 0;
        double latencyP99Ms = 0;
        double latencyMaxMs = 0;
        double chatPhaseMs = 0;
        double serverCpuMs = 0;    // server thread, chat phase
        double serverCpuShare = 0; // of one core, chat phase
        double serverCpuUsPerDelivery = 0;
        double membersCpuMs = 0;         // all member threads, chat phase
        double memberThreadCpuShare = 0; // the busiest member thread, of one core, chat phase
        int replicasDiffering = 0;
        QStringList firstDifferences;
        int serverLines = 0;
        Bare bare; // with Options::bareBaseline
    };

    static Result run(const Options& options);
};

} // namespace standin::media::testing
