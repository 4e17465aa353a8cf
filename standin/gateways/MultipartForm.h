#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace standin::gateways {

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    std::optional<QString> fileName; // present for file parts (may be empty)
    QByteArray contentType;          // "application/octet-stream" when the part names none
    QByteArray body;
};

// A multipart/form-data body (RFC 7578), read strictly: CRLF line ends, a boundary from the
// content type, every part with a Content-Disposition of form-data. Anything else throws a
// FormatError that says what is wrong. Bounded by kMaxParts and kMaxHeaderBytes.
struct MultipartForm {
    static constexpr int kMaxParts = 32;
    static constexpr int kMaxHeaderBytes = 8 * 1024;

    QList<FormPart> parts;

    static MultipartForm parse(const QByteArray& contentType, const QByteArray& body);
    static bool isMultipart(const QByteArray& contentType);

    const FormPart* field(const QString& name) const;
    // The part of that name when it is a file, else the first file part.
    const FormPart* file(const QString& preferredName) const;
};

} // namespace standin::gateways
