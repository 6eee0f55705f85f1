// SPDX-License-Identifier: MIT
#include "ConnectionDesk.h"
#include "FakeDatabase.h"
#include "database/WorkerThread.h"
#include "window/ConnectionTest.h"

using namespace orvquery;

namespace {

QSemaphore stopCalls;

StopCall releaseOnStop(const QSqlDatabase&, const std::atomic<bool>&) {
    return [] { stopCalls.release(); };
}

}  // namespace

// Connections that are tried out, in the dialog and without it.
class TestConnectionTest : public QObject, protected apptest::ConnectionDesk {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanupTestCase() { tearDown(); }
    void init() { begin(); }
    void cleanup() { end(); }

    void testTellsTables();
    void testTellsError();
    void testTellsErrorOfAnyKind();
    void testIsStopped();
    void stoppedTestStopsItsQuery();
    void stoppedTestEndsItsListing();
    void editingStopsTest();
    void dialogGoesWhileTesting();
};

void TestConnectionTest::testTellsTables() {
    type("address", QStringLiteral("postgresql://me:right@host/shop"));
    click("test");
    QVERIFY(child<QProgressBar>("busy")->isVisible());
    QTRY_COMPARE(state(), QStringLiteral("Connected: PostgreSQL, 3 tables"));
    QVERIFY(!child<QProgressBar>("busy")->isVisible());
    QCOMPARE(child<QPushButton>("test")->text(), QStringLiteral("&Test"));
    m_started.acquire();
}

void TestConnectionTest::testTellsError() {
    type("address", QStringLiteral("postgresql://me:wrong@host/shop"));
    click("test");
    QTRY_COMPARE(state(), QStringLiteral("Wrong password."));
    QVERIFY(!child<QProgressBar>("busy")->isVisible());
    m_started.acquire();
}

void TestConnectionTest::testTellsErrorOfAnyKind() {
    ConnectionTest test;
    QSignalSpy finished(&test, &ConnectionTest::finished);
    test.setOpen([](const DatabaseAddress&) -> std::unique_ptr<Database> { throw 5; });
    test.start({});
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(!finished[0][0].toBool());
    QCOMPARE(finished[0][1].toString(), QStringLiteral("It failed for an unknown reason."));
}

void TestConnectionTest::testIsStopped() {
    m_isHeld = true;
    const int ended = m_ended;
    type("address", QStringLiteral("postgresql://me:right@host/shop"));
    click("test");
    m_started.acquire();
    QCOMPARE(state(), QStringLiteral("Connecting ..."));
    QCOMPARE(child<QPushButton>("test")->text(), QStringLiteral("S&top"));
    click("test");
    QCOMPARE(state(), QStringLiteral("Stopped."));
    QVERIFY(!child<QProgressBar>("busy")->isVisible());
    // What comes late is of no interest any more.
    m_let.release();
    QTRY_COMPARE(int(m_ended), ended + 1);
    QTRY_COMPARE(QSqlDatabase::connectionNames(), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(state(), QStringLiteral("Stopped."));
}

void TestConnectionTest::stoppedTestStopsItsQuery() {
    const auto script = apptest::makeScript({"people"});
    QSemaphore reading;
    script->makeStopSwitch = releaseOnStop;
    script->onEntries = [&reading] {
        reading.release();
        stopCalls.acquire(2);
    };
    ConnectionTest test;
    test.setOpen([script](const DatabaseAddress&) {
        return std::make_unique<apptest::FakeDatabase>(script);
    });
    test.start({});
    reading.acquire();
    test.cancel();
    // Nothing else would end the threads.
    QTRY_COMPARE(WorkerThread::threadsAtLarge(), 0);
}

void TestConnectionTest::stoppedTestEndsItsListing() {
    const auto script = apptest::makeScript({"people", "orders"});
    QSemaphore reading;
    QSemaphore gate;
    script->onEntries = [&reading, &gate] {
        reading.release();
        gate.acquire();
    };
    {
        ConnectionTest test;
        test.setOpen([script](const DatabaseAddress&) {
            return std::make_unique<apptest::FakeDatabase>(script);
        });
        test.start({});
        reading.acquire();
    }
    gate.release();
    QTRY_COMPARE(WorkerThread::threadsAtLarge(), 0);
    // It did not come to the end of its rows.
    QVERIFY(!script->hasListed);
}

void TestConnectionTest::editingStopsTest() {
    m_isHeld = true;
    type("address", QStringLiteral("postgresql://me:right@host/shop"));
    click("test");
    m_started.acquire();
    type("database", QStringLiteral("x"));
    QVERIFY(!child<QProgressBar>("busy")->isVisible());
    QCOMPARE(state(), QString());
    m_let.release();
    QTRY_COMPARE(QSqlDatabase::connectionNames(), QStringList());
}

void TestConnectionTest::dialogGoesWhileTesting() {
    m_isHeld = true;
    const int ended = m_ended;
    type("address", QStringLiteral("postgresql://me:right@host/shop"));
    click("test");
    m_started.acquire();
    m_dialog.reset();
    m_let.release();
    QTRY_COMPARE(int(m_ended), ended + 1);
    QTRY_COMPARE(QSqlDatabase::connectionNames(), QStringList());
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestConnectionTest)
#include "tst_app_connectiontest.moc"
