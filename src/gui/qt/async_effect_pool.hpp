#pragma once
// The window's worker threads for the viewer's file effects (see gui/async_viewer.hpp).
#include <QObject>
#include <QThreadPool>
#include <functional>

#include "gui/async_viewer.hpp"

namespace veltora::gui::qt {

class EffectPool final : public QObject, public EffectExecutor {
    Q_OBJECT
public:
    // `deliver` receives every delivery on this object's (the UI) thread.
    explicit EffectPool(std::function<void(EffectDelivery)> deliver, QObject* parent = nullptr);
    // Drops the work not yet started and waits for the running work; its deliveries are dropped.
    ~EffectPool() override;

    void submit(EffectWork work) override;
    void post(EffectDelivery delivery) override;

private:
    std::function<void(EffectDelivery)> deliver_;
    QThreadPool threads_;
};

}  // namespace veltora::gui::qt
