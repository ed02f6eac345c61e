#include "GuaranteeJob.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

GuaranteeJob::GuaranteeJob(QObject *parent)
    : QObject(parent)
{
}

// The watchers are children: destroying them disconnects every pending
// delivery, while the workers keep their promises alive until they are done.
GuaranteeJob::~GuaranteeJob() = default;

void GuaranteeJob::start(int v, const QList<WheelRow> &rows, int maxExamples)
{
    const quint64 generation = ++m_generation;
    m_running = true;

    auto promise = std::make_shared<QPromise<GuaranteeReport>>();
    auto *watcher = new QFutureWatcher<GuaranteeReport>(this);
    connect(watcher, &QFutureWatcher<GuaranteeReport>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation || watcher->future().resultCount() == 0)
            return;
        m_running = false;
        emit finished(watcher->future().result());
    });
    watcher->setFuture(promise->future());

    promise->start();
    QThreadPool::globalInstance()->start([promise, v, rows, maxExamples] {
        GuaranteeReport report;
        try {
            report = checkGuarantee(v, rows, maxExamples);
        } catch (...) {
            // Out of memory is all that can go wrong; nothing may cross the pool's frame.
            report = GuaranteeReport();
            report.v = v;
            report.error = QObject::tr("检查失败");
        }
        promise->addResult(std::move(report));
        promise->finish();
    });
}

void GuaranteeJob::cancel()
{
    ++m_generation;
    m_running = false;
}
