/*
 * Turns XML bytes into an owned tree in one pass over a stream reader. A start tag makes an
 * element and hangs it under the innermost open one, character data goes to that element, and an
 * end tag closes it. A limit passed or a syntax error drops the partly built tree, so a caller
 * gets a whole tree or null.
 */
#include "app/XmlTree.h"

#include <QXmlStreamReader>

namespace app {

namespace {

QString localName(QStringView qualified) {
    // Cuts at the first colon, so "a:b:c" becomes "b:c"; a name without a colon is kept whole.
    const qsizetype colon = qualified.indexOf(u':');
    return (colon >= 0 ? qualified.mid(colon + 1) : qualified).toString();
}

} // namespace

const XmlElement* XmlElement::child(const QString& childName) const {
    for (const auto& c : children)
        if (c->name == childName)
            return c.get();
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::childrenNamed(const QString& childName) const {
    std::vector<const XmlElement*> out;
    for (const auto& c : children)
        if (c->name == childName)
            out.push_back(c.get());
    return out;
}

QString XmlElement::childText(const QString& childName) const {
    const XmlElement* c = child(childName);
    return c ? c->text : QString();
}

std::unique_ptr<XmlElement> XmlTree::parse(const QByteArray& text, QString* error) {
    // Namespaces are not processed: a feed that uses a prefix it never declares is still read, by
    // the local part of its names.
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    std::unique_ptr<XmlElement> root;
    // The open elements, outermost first. The pointers do not own: each element belongs to its
    // parent's children, and the first one to root.
    std::vector<XmlElement*> stack;
    int elements = 0;
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        // Returned as a bare nullptr so that "return fail(...)" converts to an empty unique_ptr.
        return nullptr;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++elements > MAX_ELEMENTS)
                return fail(QStringLiteral("more than %1 elements").arg(MAX_ELEMENTS));
            // The stack holds the ancestors of the new element: with 64 open, one at level 65 is
            // refused before it is allocated.
            if (int(stack.size()) >= MAX_DEPTH)
                return fail(QStringLiteral("elements nested deeper than %1").arg(MAX_DEPTH));
            auto element = std::make_unique<XmlElement>();
            element->name = localName(reader.qualifiedName());
            // Two attributes that differ only in prefix share one key, and the later one replaces
            // the earlier.
            for (const QXmlStreamAttribute& a : reader.attributes())
                element->attributes.insert(localName(a.qualifiedName()), a.value().toString());
            XmlElement* raw = element.get();
            if (stack.empty())
                root = std::move(element);
            else
                stack.back()->children.push_back(std::move(element));
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text around a child is joined: "x", a child, then "y" gives "xy". Outside the root
            // there is no element to take it.
            if (!stack.empty())
                stack.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    // An error also ends the loop, so it is told apart from a normal end here, before root is
    // looked at.
    if (reader.hasError())
        return fail(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!root)
        return fail(QStringLiteral("no element"));
    return root;
}

} // namespace app
