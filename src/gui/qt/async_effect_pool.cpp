/*
 * Runs each submitted work on the shared worker pool and passes its result to deliver_ through
 * this object's event queue. submitted_ keeps a handle on the tasks, which capture this, so that
 * the destructor can settle them while the members they use still exist.
 */
#include "gui/qt/async_effect_pool.hpp"

#include <QMetaObject>
#include <utility>

namespace veltora::gui::qt {

EffectPool::EffectPool(std::function<void(EffectDelivery)> deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {}

EffectPool::~EffectPool() {
    for (const std::shared_ptr<PoolTask>& task : submitted_) task->finish_or_drop();
}

void EffectPool::submit(EffectWork work) {
    std::erase_if(submitted_, [](const std::shared_ptr<PoolTask>& task) { return task->finished(); });
    submitted_.push_back(std::make_shared<PoolTask>([this, work = std::move(work)] {
        EffectDelivery delivery = work();
        // Queued to this object: runs on the UI thread, and never once this object is gone.
        QMetaObject::invokeMethod(
            this, [this, delivery = std::move(delivery)] { deliver_(delivery); }, Qt::QueuedConnection);
    }));
    worker_pool().queue(submitted_.back());
}

void EffectPool::post(EffectDelivery delivery) {
    // Queued even when the caller is on the UI thread, so deliver_ does not run inside post()
    // itself.
    QMetaObject::invokeMethod(
        this, [this, delivery = std::move(delivery)] { deliver_(delivery); }, Qt::QueuedConnection);
}

}  // namespace veltora::gui::qt
