/*
 * Cuts an uploaded form body into named parts, or throws at the first thing that does not fit.
 * parse() takes the boundary from the content type through parameter(), then moves one position
 * through the body from delimiter to delimiter, reading a header block and a content block for
 * each part. parameter() also reads the name and file name out of each Content-Disposition. The
 * result holds its own parts, and field() and file() search them in body order and return pointers
 * into that list.
 */
#include "MultipartForm.h"

#include "platform/core/Error.h"

namespace standin::gateways {

using platform::FormatError;

namespace {

// A parameter of a header value such as `form-data; name="a"; filename="b.txt"`; quoted values may
// hold "\"" and "\\" escapes and semicolons.
std::optional<QByteArray> parameter(const QByteArray& header, const QByteArray& wanted) {
    // Starting at the first semicolon skips the leading value, here "form-data". Parameters are
    // read one after another instead of searching for the name, so a "name=" inside a quoted file
    // name is not mistaken for the real one. The wanted name must be lower case, since keys are
    // lowered before they are compared.
    qsizetype i = header.indexOf(';');
    while (i >= 0 && i < header.size()) {
        ++i;
        while (i < header.size() && (header[i] == ' ' || header[i] == '\t'))
            ++i;
        const qsizetype eq = header.indexOf('=', i);
        if (eq < 0)
            return std::nullopt;
        const QByteArray key = header.mid(i, eq - i).trimmed().toLower();
        QByteArray value;
        i = eq + 1;
        if (i < header.size() && header[i] == '"') {
            ++i;
            bool closed = false;
            while (i < header.size()) {
                const char c = header[i++];
                // Only \" and \\ are escapes: browsers send a Windows path's backslashes as they are.
                if (c == '\\' && i < header.size() && (header[i] == '"' || header[i] == '\\')) {
                    // The escaped character is kept and its backslash dropped: a\"b becomes a"b,
                    // while the single backslashes in C:\dir\a.txt stay.
                    value += header[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                throw FormatError(
                    QStringLiteral("Unterminated quoted parameter '%1'").arg(QLatin1String(key)));
            // Whatever stands between the closing quote and the next semicolon is skipped. Without
            // a further semicolon this is -1, which ends the outer loop.
            i = header.indexOf(';', i);
        } else {
            const qsizetype end = header.indexOf(';', i);
            value = header.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end;
        }
        if (key == wanted)
            return value;
    }
    return std::nullopt;
}

} // namespace

bool MultipartForm::isMultipart(const QByteArray& contentType) {
    // Parameters after the semicolon and letter case do not matter. split() gives at least one
    // element, so first() has something to return for an empty header too.
    return contentType.split(';').first().trimmed().toLower() == "multipart/form-data";
}

MultipartForm MultipartForm::parse(const QByteArray& contentType, const QByteArray& body) {
    if (!isMultipart(contentType))
        throw FormatError(QStringLiteral("Not multipart/form-data"));
    const auto boundary = parameter(contentType, "boundary");
    // MIME allows a boundary of 1 to 70 characters.
    if (!boundary || boundary->isEmpty() || boundary->size() > 70)
        throw FormatError(QStringLiteral("No usable boundary in the content type"));
    const QByteArray delimiter = "--" + *boundary;

    // The first delimiter may open the body or follow a preamble line.
    qsizetype pos = delimiter.size();
    if (!body.startsWith(delimiter)) {
        pos = body.indexOf("\r\n" + delimiter);
        if (pos < 0)
            throw FormatError(QStringLiteral("No boundary in the body"));
        // The 2 steps over the line end before the delimiter. With boundary "X" and a body
        // starting "hi", line end, "--X", the match is at 2 and pos becomes 2 + 2 + 3 = 7, just
        // behind the delimiter.
        pos += 2 + delimiter.size();
    }

    MultipartForm form;
    const QByteArray next = "\r\n" + delimiter;
    // At the top of each round pos stands directly behind a delimiter. What comes next decides:
    // "--" ends the form and anything after it is ignored, a line end opens another part.
    for (;;) {
        if (body.mid(pos, 2) == "--")
            return form; // the closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            throw FormatError(QStringLiteral("Boundary not followed by a line end"));
        pos += 2;
        // Tested after the closing delimiter, so a form of exactly kMaxParts parts passes and one
        // more throws.
        if (form.parts.size() >= kMaxParts)
            throw FormatError(QStringLiteral("More than %1 parts").arg(kMaxParts));

        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0 || headersEnd - pos > kMaxHeaderBytes)
            throw FormatError(
                QStringLiteral("Part headers missing or longer than %1 bytes").arg(kMaxHeaderBytes));
        FormPart part;
        part.contentType = QByteArrayLiteral("application/octet-stream");
        bool disposed = false;
        for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
            // Splitting at the line feed leaves a carriage return on each line but the last,
            // because headersEnd lies before the final line end.
            const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
            const qsizetype colon = l.indexOf(':');
            if (colon <= 0)
                throw FormatError(QStringLiteral("Malformed part header"));
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                if (value.split(';').first().trimmed().toLower() != "form-data")
                    throw FormatError(QStringLiteral("Part is not form-data"));
                const auto fieldName = parameter(value, "name");
                if (!fieldName)
                    throw FormatError(QStringLiteral("Part without a name"));
                part.name = QString::fromUtf8(*fieldName);
                // An empty filename="" still sets fileName, which marks the part as a file;
                // without the parameter it stays unset and the part is a plain field.
                if (const auto file = parameter(value, "filename"))
                    part.fileName = QString::fromUtf8(*file);
                disposed = true;
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        if (!disposed)
            throw FormatError(QStringLiteral("Part without Content-Disposition"));
        pos = headersEnd + 4;
        // A delimiter counts only where a line end or the closing "--" follows it.
        qsizetype end = body.indexOf(next, pos);
        while (end >= 0) {
            const QByteArray after = body.mid(end + next.size(), 2);
            if (after == "\r\n" || after == "--")
                break;
            // With boundary "X", a content line "--XY" matches but is followed by "Y", so the
            // search goes on one byte further and the line stays part of the content.
            end = body.indexOf(next, end + 1);
        }
        if (end < 0)
            throw FormatError(QStringLiteral("Body ends inside a part"));
        // The line end before a delimiter belongs to the delimiter, so it is not part of the
        // content.
        part.body = body.mid(pos, end - pos);
        form.parts.append(std::move(part));
        pos = end + next.size();
    }
}

// Of several parts with the same name the first is returned. The pointer leads into parts and
// holds only while the form lives and the list is not changed.
const FormPart* MultipartForm::field(const QString& name) const {
    for (const FormPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

// A preferred part without a file name does not count. For parts "file" (plain text) and "upload"
// (a file), file("file") returns "upload".
const FormPart* MultipartForm::file(const QString& preferredName) const {
    if (const FormPart* p = field(preferredName); p && p->fileName)
        return p;
    for (const FormPart& p : parts)
        if (p.fileName)
            return &p;
    return nullptr;
}

} // namespace standin::gateways
