#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// A well-formed XML reply as a tree of elements that readers navigate by name. Names are kept
// without their namespace prefix ("atom:entry" is "entry"). Parsing is bounded in depth and in the
// number of elements, so a hostile document cannot make the tree grow without end.
class XmlElement {
public:
    QString name;
    QHash<QString, QString> attributes; // by name without prefix
    QString text;                       // the element's own character data, concatenated
    std::vector<std::unique_ptr<XmlElement>> children;

    // The first child of that name, or nullptr.
    const XmlElement* child(const QString& childName) const;
    std::vector<const XmlElement*> childrenNamed(const QString& childName) const;
    // The text of the first child of that name; empty when there is none.
    QString childText(const QString& childName) const;
};

class XmlTree {
public:
    static constexpr int MAX_DEPTH = 64;
    static constexpr int MAX_ELEMENTS = 100'000;

    // The root element, or none with `error` set when the text is not well-formed XML.
    static std::unique_ptr<XmlElement> parse(const QByteArray& text, QString* error = nullptr);
};

} // namespace app
