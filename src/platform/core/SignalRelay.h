#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Connects a signal known only by its QMetaMethod (a property's NOTIFY) to a function.
class SignalRelay : public QObject {
    Q_OBJECT
public:
    SignalRelay(QObject* sender, const QMetaMethod& signal, std::function<void()> fn);

public slots:
    void relay();

private:
    std::function<void()> m_fn;
};

} // namespace platform
