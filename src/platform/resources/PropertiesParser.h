#pragma once

#include <QHash>
#include <QString>

namespace platform {

// Reads the text of a .properties file (the Java format): "#" and "!" comment lines, blank lines,
// key=value, key:value and key value, a backslash at the end of a line continues it (leading blanks of
// the next line dropped), and the escapes \t \n \r \f \uXXXX (any other escaped character stands for
// itself). A later duplicate key wins.
//
// A malformed \u escape sets *error (with its line number) and the whole text is refused: an empty
// result, so a bad file never replaces a good bundle with a partial one.
QHash<QString, QString> parseProperties(const QString& text, QString* error = nullptr);

} // namespace platform
