#include "gui/qt/async_effect_pool.hpp"

#include <QMetaObject>
#include <utility>

namespace veltora::gui::qt {

EffectPool::EffectPool(std::function<void(EffectDelivery)> deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {}

EffectPool::~EffectPool() {
    threads_.clear();
    threads_.waitForDone();
}

void EffectPool::submit(EffectWork work) {
    threads_.start([this, work = std::move(work)] {
        EffectDelivery delivery = work();
        // Queued to this object: runs on the UI thread, and never once this object is gone.
        QMetaObject::invokeMethod(
            this, [this, delivery = std::move(delivery)] { deliver_(delivery); }, Qt::QueuedConnection);
    });
}

void EffectPool::post(EffectDelivery delivery) {
    QMetaObject::invokeMethod(
        this, [this, delivery = std::move(delivery)] { deliver_(delivery); }, Qt::QueuedConnection);
}

}  // namespace veltora::gui::qt
