#pragma once

#include <QObject>

namespace wrenfold::testing {

// Counts the emissions of one signal.
class SignalCounter {
public:
    template <class Object, class Signal> SignalCounter(Object* object, Signal signal) {
        QObject::connect(object, signal, &context_, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    QObject context_;
    int count_ = 0;
};

} // namespace wrenfold::testing
