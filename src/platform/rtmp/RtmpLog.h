#pragma once

#include <QLoggingCategory>

// Traces of the media client: connection outcomes, dropped hostile input, unanswered calls.
Q_DECLARE_LOGGING_CATEGORY(lcRtmp)
