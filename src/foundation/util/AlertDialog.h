#pragma once

#include "platform/core/EventDispatcher.h"

#include <QObject>
#include <QString>

namespace foundation::util {

// One platform-styled alert dialog: the texts, the buttons its flags ask for and the box geometry. The
// QML item that draws it (IOSAlertDialog.qml, AndroidAlertDialog.qml) binds to it and calls
// pressOk()/pressCancel(); the dialog then dispatches PopUpEvent "close", committed, with the pressed
// flag as its data. A dialog serves one alert and closes once.
class AlertDialog : public QObject, public platform::EventDispatcher {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    Q_PROPERTY(quint32 buttonFlags READ buttonFlags NOTIFY contentChanged)
    Q_PROPERTY(QString okLabel READ okLabel NOTIFY contentChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY contentChanged)
    Q_PROPERTY(bool cancelVisible READ cancelVisible NOTIFY contentChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)
    Q_PROPERTY(int maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(double percentWidth READ percentWidth CONSTANT)
    Q_PROPERTY(int lrPadding READ lrPadding CONSTANT)

public:
    static inline const QString ALERT_RESOURCE_BUNDLE = QStringLiteral("Alert");
    static constexpr double PERCENT_WIDTH = 0.85;

    // Stores the texts and the flags and sets up the buttons; the presenter then opens the dialog.
    void show(const QString& text, const QString& title, quint32 flags);

    const QString& title() const { return m_title; }
    const QString& text() const { return m_text; }
    quint32 buttonFlags() const { return m_buttonFlags; }
    const QString& okLabel() const { return m_okLabel; }
    const QString& cancelLabel() const { return m_cancelLabel; }
    // With one button the right one leaves the layout and the left one takes the full width.
    bool cancelVisible() const { return m_buttonCount > 1; }
    bool isClosed() const { return m_closed; }

    int maxWidth() const { return m_maxWidth; }
    double percentWidth() const { return PERCENT_WIDTH; }
    int lrPadding() const { return m_lrPadding; }

    // Box width for a screen: the screen width capped at maxWidth and taken as an integer, times
    // percentWidth; the texts are the box less the padding on both sides.
    Q_INVOKABLE double boxWidth(double screenWidth) const;
    Q_INVOKABLE double textWidth(double screenWidth) const;

    // Button presses from the QML item: the flag is read back from the button's label.
    Q_INVOKABLE void pressOk();
    Q_INVOKABLE void pressCancel();
    // Closes with `flag`; a second close (a double tap during the fade-out) does nothing.
    void close(quint32 flag);

    // The QML file of this dialog's look, in the Halvex.Foundation module.
    virtual QString qmlFile() const = 0;

signals:
    void contentChanged();
    void closedChanged();

protected:
    AlertDialog(int maxWidth, int lrPadding, QObject* parent);

private:
    void setUpButtons();

    const int m_maxWidth;
    const int m_lrPadding;
    QString m_title;
    QString m_text;
    quint32 m_buttonFlags = 0;
    QString m_okLabel = QStringLiteral("OK");
    QString m_cancelLabel = QStringLiteral("Cancel");
    int m_buttonCount = 0;
    bool m_closed = false;
};

// iOS look: tappable labels for buttons, a vertical rule between them.
class IOSAlertDialog final : public AlertDialog {
    Q_OBJECT
public:
    static constexpr int LR_PADDING = 24;
    static constexpr int MAX_WIDTH = 300;
    explicit IOSAlertDialog(QObject* parent = nullptr) : AlertDialog(MAX_WIDTH, LR_PADDING, parent) {}
    QString qmlFile() const override { return QStringLiteral("IOSAlertDialog.qml"); }
};

// Android look (also the desktop's): push buttons.
class AndroidAlertDialog final : public AlertDialog {
    Q_OBJECT
public:
    static constexpr int LR_PADDING = 17;
    static constexpr int MAX_WIDTH = 400;
    explicit AndroidAlertDialog(QObject* parent = nullptr) : AlertDialog(MAX_WIDTH, LR_PADDING, parent) {}
    QString qmlFile() const override { return QStringLiteral("AndroidAlertDialog.qml"); }
};

} // namespace foundation::util
