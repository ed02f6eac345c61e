// The generation job: a search on a thread of its own that reports its
// progress and its verified formula on the job's thread, and can be stopped.

#include "core/generationjob.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

GeneratorOptions cell(int v, int m, int t, double seconds)
{
    GeneratorOptions o;
    o.v = v;
    o.m = m;
    o.t = t;
    o.seconds = seconds;
    o.threads = 1;
    o.seed = 3;
    return o;
}

} // namespace

class TestGenerationJob final : public QObject
{
    Q_OBJECT

private slots:
    void deliversVerifiedFormula();
    void stopKeepsBestSoFar();
    void refusesSecondStartWhileRunning();
    void badParametersFail_data();
    void badParametersFail();
    void destroyedWhileRunning();
    void stopDuringTheGreedyStart();
};

void TestGenerationJob::deliversVerifiedFormula()
{
    GenerationJob job;
    QSignalSpy finished(&job, &GenerationJob::finished);
    GeneratorOptions o = cell(10, 4, 4, 20);
    o.targetRows = 20; // C(10,6,4) = 20
    QVERIFY(job.start(o));
    QVERIFY(job.isRunning());
    QVERIFY(finished.wait(30000));
    QVERIFY(!job.isRunning());
    const auto result = finished.first().first().value<GeneratorResult>();
    QCOMPARE(result.rows.size(), 20);
    QVERIFY(verifyCovering(10, result.rows, 4, 4));
}

void TestGenerationJob::stopKeepsBestSoFar()
{
    GenerationJob job;
    QSignalSpy progress(&job, &GenerationJob::progress);
    QSignalSpy finished(&job, &GenerationJob::finished);
    QVERIFY(job.start(cell(20, 5, 5, 600))); // far more than the test waits
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().first().toInt() > 0, 20000);
    const int seen = progress.last().first().toInt();
    QElapsedTimer clock;
    clock.start();
    job.stop();
    QVERIFY(finished.wait(20000));
    QVERIFY(clock.elapsed() < 15000);
    const auto result = finished.first().first().value<GeneratorResult>();
    QVERIFY(!result.rows.isEmpty());
    QVERIFY(result.rows.size() <= seen); // never worse than what was shown
    QVERIFY(verifyCovering(20, result.rows, 5, 5));
}

void TestGenerationJob::refusesSecondStartWhileRunning()
{
    GenerationJob job;
    QSignalSpy finished(&job, &GenerationJob::finished);
    QVERIFY(job.start(cell(18, 4, 4, 600)));
    QVERIFY(!job.start(cell(10, 4, 4, 1)));
    job.stop();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    // Stopped at once, it may not have finished its greedy start: then it has no formula.
    const auto result = finished.first().first().value<GeneratorResult>();
    QVERIFY(result.stoppedBeforeFormula ? result.rows.isEmpty() : verifyCovering(18, result.rows, 4, 4));
    // Once it has finished, the job takes the next search.
    QVERIFY(job.start(cell(10, 4, 4, 1)));
    QVERIFY(finished.wait(20000));
}

void TestGenerationJob::badParametersFail_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("t");
    QTest::newRow("选 below 7") << 6 << 4 << 4;
    QTest::newRow("保 above 中") << 10 << 4 << 5;
    QTest::newRow("中 above 6") << 10 << 7 << 4;
}

void TestGenerationJob::badParametersFail()
{
    QFETCH(int, v);
    QFETCH(int, m);
    QFETCH(int, t);
    GenerationJob job;
    QSignalSpy failed(&job, &GenerationJob::failed);
    QSignalSpy finished(&job, &GenerationJob::finished);
    QVERIFY(job.start(cell(v, m, t, 5)));
    QVERIFY(failed.wait(10000));
    QVERIFY(!failed.first().first().toString().isEmpty());
    QVERIFY(finished.isEmpty());
    QVERIFY(!job.isRunning());
}

void TestGenerationJob::destroyedWhileRunning()
{
    auto job = std::make_unique<GenerationJob>();
    QSignalSpy finished(job.get(), &GenerationJob::finished);
    QVERIFY(job->start(cell(20, 5, 5, 600)));
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    job.reset(); // stops the search and waits for its thread
    QVERIFY(clock.elapsed() < 10000);
    QTest::qWait(100); // anything still posted is dropped with the job
}

void TestGenerationJob::stopDuringTheGreedyStart()
{
    // 选33 中6保5: the greedy start takes seconds; stopped at once, the job ends
    // without waiting for it and says it has no formula.
    GenerationJob job;
    QSignalSpy finished(&job, &GenerationJob::finished);
    QSignalSpy failed(&job, &GenerationJob::failed);
    GeneratorOptions o = cell(33, 6, 5, 600);
    o.threads = 2;
    QVERIFY(job.start(o));
    job.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 20000);
    QVERIFY(failed.isEmpty());
    QVERIFY(!job.isRunning());
    const auto result = finished.first().first().value<GeneratorResult>();
    QVERIFY(result.stoppedBeforeFormula);
    QVERIFY(result.rows.isEmpty());
}

QTEST_MAIN(TestGenerationJob)
#include "tst_core_generationjob.moc"
