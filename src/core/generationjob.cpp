#include "generationjob.h"

#include "errors.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <thread>

// What the worker and the job share; the worker keeps it alive while it runs.
struct GenerationJob::Shared
{
    std::atomic<bool> cancel { false };
    std::thread worker;
};

GenerationJob::GenerationJob(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<GeneratorResult>();
}

GenerationJob::~GenerationJob()
{
    if (m_shared) {
        m_shared->cancel = true;
        if (m_shared->worker.joinable())
            m_shared->worker.join();
    }
}

bool GenerationJob::start(const GeneratorOptions &options)
{
    if (m_running)
        return false;
    if (m_shared && m_shared->worker.joinable())
        m_shared->worker.join(); // the last search has delivered already; only its thread is left
    m_shared = std::make_shared<Shared>();
    m_running = true;
    QPointer<GenerationJob> self(this);
    GeneratorOptions o = options;
    o.cancel = &m_shared->cancel;
    std::shared_ptr<Shared> shared = m_shared;
    o.progress = [self, shared](const GeneratorProgress &p) {
        if (!self)
            return;
        const int best = p.bestRows;
        const double seconds = p.seconds;
        QMetaObject::invokeMethod(
            self.data(),
            [self, best, seconds] {
                if (self && self->m_running)
                    emit self->progress(best, seconds);
            },
            Qt::QueuedConnection);
    };
    m_shared->worker = std::thread([self, shared, o] {
        GeneratorResult result;
        QString error;
        try {
            result = generateWheel(o);
        } catch (const WheelError &e) {
            error = e.message();
        } catch (...) {
            error = QStringLiteral("out of memory");
        }
        // A job being destroyed waits for this thread; what is posted to it then is dropped with it.
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, result, error] {
                if (!self)
                    return;
                self->m_running = false;
                if (error.isEmpty())
                    emit self->finished(result);
                else
                    emit self->failed(error);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void GenerationJob::stop()
{
    if (m_shared)
        m_shared->cancel = true;
}
