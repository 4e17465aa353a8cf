#pragma once

#include <QString>

namespace testsupport {

// Where a test leaves what a person is to look at (screenshots, recorded streams):
// $HALVEX_TEST_OUTPUT/<folder>/<file>, which ctest points at build/test-output (./test-output when
// the variable is unset). The file's folder is made.
QString outputPath(const QString& folder, const QString& file);
// That folder itself, made.
QString outputDir(const QString& folder);

} // namespace testsupport
