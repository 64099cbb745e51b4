#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// One event handed to its receiver, and how long the receiver held the loop with it; depth 0 is
// a delivery from the event loop itself, deeper ones were sent from inside another.
struct Delivery {
    double ms = 0;
    std::string receiver;
    int eventType = 0;
    int depth = 0;
};

// Times the delivery of every event while `recording`, which names the step that held the
// window: it keeps the slowest deliveries from the event loop and, where `noteMs` is set, every
// delivery at any depth that took at least that long, until they are taken (takeNoted()).
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool recording = false;
    std::vector<Delivery> slowest;
    double noteMs = 0;
    // Deliveries to it are the watch's own, not the tab's work.
    QObject* watchTimer = nullptr;
    // When the tab last had an event to handle.
    QElapsedTimer sinceWork;

    static TimedApplication* instance() { return static_cast<TimedApplication*>(QCoreApplication::instance()); }

    // The deliveries of at least noteMs since the last call, each after those sent inside it.
    std::vector<Delivery> takeNoted() { return std::exchange(noted, {}); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (receiver != watchTimer)
            sinceWork.start();
        if (!recording || receiver == watchTimer)
            return QApplication::notify(receiver, event);
        Delivery delivery{0, receiverName(receiver), int(event->type()), depth};
        QElapsedTimer clock;
        clock.start();
        ++depth;
        const bool result = QApplication::notify(receiver, event);
        --depth;
        delivery.ms = clock.nsecsElapsed() / 1e6;
        if (noteMs > 0 && delivery.ms >= noteMs)
            noted.push_back(delivery);
        if (delivery.depth == 0)
            keep(delivery);
        return result;
    }

private:
    static constexpr size_t kKept = 4;
    // A timer is told apart from the others by what owns it.
    static std::string receiverName(const QObject* receiver)
    {
        std::string name = receiver->metaObject()->className();
        if (receiver->parent())
            name += std::string(" of ") + receiver->parent()->metaObject()->className();
        return name;
    }
    int depth = 0;
    std::vector<Delivery> noted;
    void keep(const Delivery& delivery)
    {
        if (slowest.size() == kKept && delivery.ms <= slowest.back().ms)
            return;
        slowest.push_back(delivery);
        std::sort(slowest.begin(), slowest.end(), [](const Delivery& a, const Delivery& b) { return a.ms > b.ms; });
        if (slowest.size() > kKept)
            slowest.pop_back();
    }
};
