#pragma once
// The window's worker threads for the viewer's file work (see gui/async_viewer.hpp).
#include <QObject>
#include <QThreadPool>
#include <functional>

#include "gui/async_viewer.hpp"

namespace veltora::gui::qt {

class JobPool final : public QObject, public JobExecutor {
    Q_OBJECT
public:
    // `deliver` receives every finish on this object's (the UI) thread.
    explicit JobPool(std::function<void(JobFinish)> deliver, QObject* parent = nullptr);
    // Drops the jobs not yet started and waits for the running ones; their finishes are dropped.
    ~JobPool() override;

    void submit(JobWork work) override;

private:
    std::function<void(JobFinish)> deliver_;
    QThreadPool threads_;
};

}  // namespace veltora::gui::qt
