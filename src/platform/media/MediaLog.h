#pragma once

#include <QLoggingCategory>

// Traces of the media layer: device choice, codec set-up, reported and recovered codec errors.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
