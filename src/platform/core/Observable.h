#pragma once

#include "EventDispatcher.h"
#include "PropertyChangeEvent.h"

#include <QObject>
#include <QVariant>
#include <type_traits>

namespace platform {

// Mixin for QObjects whose properties are observable. Every observable property is written through
// writeProperty(): it compares, assigns, emits the property's NOTIFY signal (for QML) and dispatches
// "propertyChange" with the old and new value (for C++ observers, through our own dispatcher so
// an observer's error reaches the writer). An unchanged value does nothing.
//
//   class Room : public QObject, public platform::Observable {
//       Q_OBJECT
//       Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
//   public:
//       void setName(const QString& v) { writeProperty(this, m_name, v, "Name", &Room::NameChanged); }
//   };
class Observable : public EventDispatcher {
public:
    template <class Obj, class T, class V>
    bool writeProperty(Obj* self, T& field, V&& value, const char* name, void (Obj::*notify)() = nullptr) {
        if (equalValues(field, value))
            return false;
        T old = std::move(field);
        field = std::forward<V>(value);
        if (notify)
            (self->*notify)();
        notifyPropertyChange(self, name, toVariant(old), toVariant(field));
        return true;
    }

    // For the few writes that must not notify anyone.
    template <class T, class V> static void writeSilently(T& field, V&& value) {
        field = std::forward<V>(value);
    }

    // Dispatches a "propertyChange" report for a change the object made by other means.
    void notifyPropertyChange(QObject* source, const char* name, const QVariant& oldValue,
                              const QVariant& newValue);

    template <class T> static QVariant toVariant(const T& v) {
        if constexpr (std::is_same_v<T, QVariant>)
            return v;
        else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<QObject, std::remove_pointer_t<T>>)
            return QVariant::fromValue(static_cast<QObject*>(v));
        else
            return QVariant::fromValue(v);
    }

private:
    template <class T, class V> static bool equalValues(const T& a, const V& b) {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (a != a && b != b); // NaN written over NaN is no change
        else
            return a == b;
    }
};

// Convenience base for plain observable objects.
class ObservableObject : public QObject, public Observable {
    Q_OBJECT
public:
    explicit ObservableObject(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace platform
