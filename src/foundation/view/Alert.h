#pragma once

#include "platform/core/Observable.h"

#include <QObject>

namespace foundation::view {

// The plain message pop-up: a modal title window with a title, a message and one closing button,
// opened through ViewUtils::displayMessage and drawn by MessagePopup.qml. Its twin
// foundation::util::Alert (util/Alert.h) is the platform-styled alert dialog facility.
class Alert : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY titleTextChanged)
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY messageTextChanged)
    Q_PROPERTY(int width READ width NOTIFY widthChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    explicit Alert(QObject* parent = nullptr);

    const QString& titleText() const { return m_titleText; }
    void setTitleText(const QString& text);
    const QString& messageText() const { return m_messageText; }
    void setMessageText(const QString& text);
    int width() const { return m_width; }
    bool isClosed() const { return m_closed; }

    // Asks the pop-up's item to centre itself on the screen (once; it does not follow resizes).
    void centre() { emit centreRequested(); }
    // The button and the title window's close control; dispatches "close" once.
    Q_INVOKABLE void close();

signals:
    void titleTextChanged();
    void messageTextChanged();
    void widthChanged();
    void closedChanged();
    void centreRequested();

private:
    QString m_titleText;
    QString m_messageText;
    int m_width = 400;
    bool m_closed = false;
};

} // namespace foundation::view
