#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

// The bridge to the script of a web page that hosts the app. The app runs in no web page, so there
// is none unless one is installed (tests install RecordingPageBridge).
class PageBridge {
public:
    virtual ~PageBridge() = default;
    virtual bool isAvailable() const = 0;
    // Calls the page's script function by name with the arguments.
    virtual void call(const QString& function, const QVariantList& args) = 0;

    // The installed bridge (not owned), or nullptr.
    static PageBridge* instance();
    static void setInstance(PageBridge* bridge);
};

// Keeps every call it is given, for tests.
class RecordingPageBridge : public PageBridge {
public:
    struct Call {
        QString function;
        QVariantList args;
    };

    bool isAvailable() const override { return available; }
    void call(const QString& function, const QVariantList& args) override { calls.append({function, args}); }

    bool available = true;
    QList<Call> calls;

    // Installs itself for its lifetime.
    class Scope {
    public:
        explicit Scope(PageBridge& b) { PageBridge::setInstance(&b); }
        ~Scope() { PageBridge::setInstance(nullptr); }
    };
};

} // namespace platform
