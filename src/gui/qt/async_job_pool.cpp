#include "gui/qt/async_job_pool.hpp"

#include <QMetaObject>
#include <utility>

namespace veltora::gui::qt {

JobPool::JobPool(std::function<void(JobFinish)> deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {}

JobPool::~JobPool() {
    threads_.clear();
    threads_.waitForDone();
}

void JobPool::submit(JobWork work) {
    threads_.start([this, work = std::move(work)] {
        JobFinish finish = work();
        // Queued to this object: runs on the UI thread, and never once this object is gone.
        QMetaObject::invokeMethod(
            this, [this, finish = std::move(finish)] { deliver_(finish); }, Qt::QueuedConnection);
    });
}

}  // namespace veltora::gui::qt
