#pragma once
// The viewer's file effects (see gui/async_viewer.hpp), run on the process's worker pool, the
// threads the work below them splits its own parts onto.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "gui/async_viewer.hpp"
#include "parsers/task_pool.hpp"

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
    std::vector<std::shared_ptr<PoolTask>> submitted_;  // those not seen finished yet
};

}  // namespace veltora::gui::qt
