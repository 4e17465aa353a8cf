#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "platform/rtmp/ClientObject.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace ui::room {

// The "onVideoInfo" metadata of a speaker's picture: built on the sending side from the preview's
// layout, read on the receiving side to lay the picture out upright. On a receiver it is the played
// stream's client object, so the stream calls onVideoInfo by the message's name.
class NetStreamSizeInfo : public QObject, public platform::Observable, public platform::rtmp::ClientObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double targetParentWidth READ targetParentWidth NOTIFY targetParentWidthChanged)
    Q_PROPERTY(double targetParentHeight READ targetParentHeight NOTIFY targetParentHeightChanged)
    Q_PROPERTY(double targetChildWidth READ targetChildWidth NOTIFY targetChildWidthChanged)
    Q_PROPERTY(double targetChildHeight READ targetChildHeight NOTIFY targetChildHeightChanged)
    Q_PROPERTY(double targetVideoWidth READ targetVideoWidth NOTIFY targetVideoWidthChanged)
    Q_PROPERTY(double targetVideoHeight READ targetVideoHeight NOTIFY targetVideoHeightChanged)
    Q_PROPERTY(int targetRotation READ targetRotation NOTIFY targetRotationChanged)
    Q_PROPERTY(int targetX READ targetX NOTIFY targetXChanged)
    Q_PROPERTY(int targetY READ targetY NOTIFY targetYChanged)

public:
    static inline const QString ON_VIDEO_INFO = QStringLiteral("onVideoInfo");
    // The change notification: a plain event of the activation type.
    static inline const QString ACTIVATE = QStringLiteral("activate");

    NetStreamSizeInfo(int streamWidth = 0, int streamHeight = 0, bool streamIsPortrait = false,
                      int streamPlatform = -1, bool streamIsDefaultCamera = false, QObject* parent = nullptr);

    Q_INVOKABLE void reset();
    Q_INVOKABLE bool isInitialized() const { return m_streamWidth > 0; }
    // Lays the described picture out in a box `width` wide.
    Q_INVOKABLE void calculate(int width);
    platform::amf::Value createMetaDataObject() const;
    void onVideoInfo(const platform::amf::Value& info);

    // ClientObject: the played stream's data messages.
    bool hasOperation(const QString& name) const override { return name == ON_VIDEO_INFO; }
    platform::amf::Value invoke(const QString& name, const QList<platform::amf::Value>& args) override;

    double targetParentWidth() const { return m_targetParentWidth; }
    double targetParentHeight() const { return m_targetParentHeight; }
    double targetChildWidth() const { return m_targetChildWidth; }
    double targetChildHeight() const { return m_targetChildHeight; }
    double targetVideoWidth() const { return m_targetVideoWidth; }
    double targetVideoHeight() const { return m_targetVideoHeight; }
    int targetRotation() const { return m_targetRotation; }
    int targetX() const { return m_targetX; }
    int targetY() const { return m_targetY; }

signals:
    // For QML: the same moment as the "activate" notification.
    void changed();
    void targetParentWidthChanged();
    void targetParentHeightChanged();
    void targetChildWidthChanged();
    void targetChildHeightChanged();
    void targetVideoWidthChanged();
    void targetVideoHeightChanged();
    void targetRotationChanged();
    void targetXChanged();
    void targetYChanged();

private:
    int m_streamWidth;
    int m_streamHeight;
    bool m_streamIsPortrait;
    int m_streamPlatform;
    bool m_streamIsDefaultCamera;

    double m_targetParentWidth = 0;
    double m_targetParentHeight = 0;
    double m_targetChildWidth = 0;
    double m_targetChildHeight = 0;
    double m_targetVideoWidth = 0;
    double m_targetVideoHeight = 0;
    int m_targetRotation = 0;
    int m_targetX = 0;
    int m_targetY = 0;
};

} // namespace ui::room
