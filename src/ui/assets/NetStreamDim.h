/*
 * Declares the object that receives a stream's metadata calls and offers the result as notifying
 * properties. The stream reaches it through hasOperation() and invoke(), and VideoController
 * listens for its event and reads the getters.
 */
#pragma once

#include "platform/core/Observable.h"
#include "platform/rtmp/ClientObject.h"

#include <QObject>

namespace ui::assets {

// The played video asset's metadata, the client object of its stream for "onMetaData". Each
// metadata message copies its values and dispatches "metaData".
class NetStreamDim : public QObject, public platform::Observable, public platform::rtmp::ClientObject {
    Q_OBJECT
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(int width READ width NOTIFY widthChanged)
    Q_PROPERTY(int height READ height NOTIFY heightChanged)
    Q_PROPERTY(int frameRate READ frameRate NOTIFY frameRateChanged)
public:
    static inline const QString META_DATA = QStringLiteral("metaData");

    explicit NetStreamDim(QObject* parent = nullptr) : QObject(parent) {}

    // Overwrites all four values, so a field missing from a later message goes back to 0 rather
    // than keeping its earlier value.
    void onMetaData(const platform::amf::Value& info);

    double duration() const { return m_duration; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int frameRate() const { return m_frameRate; }

    bool hasOperation(const QString& name) const override;
    platform::amf::Value invoke(const QString& name, const QList<platform::amf::Value>& args) override;

signals:
    void durationChanged();
    void widthChanged();
    void heightChanged();
    void frameRateChanged();

private:
    // Zero means not reported. A height of 0 keeps VideoAssetPopup from sizing its window until a
    // real one is known.
    double m_duration = 0;
    int m_width = 0;
    int m_height = 0;
    int m_frameRate = 0;
};

} // namespace ui::assets
