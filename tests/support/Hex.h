#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Test vectors written as in the wire references: pairs of hex digits, with spaces (or line breaks)
// anywhere between digits, and quoted text taken as its ASCII bytes: "06 0B 'hello'". Anything else
// (a stray letter, an odd digit, an open quote) throws std::invalid_argument, so a typo in a vector
// fails its test instead of quietly becoming other bytes.
QByteArray hex(const char* text);

// Bytes -> "0A 0B 01", for comparing against vectors with readable failure messages.
QString toHex(const QByteArray& bytes);

} // namespace testsupport
