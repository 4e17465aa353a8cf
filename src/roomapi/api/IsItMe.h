#pragma once

#include <QString>
#include <optional>

namespace roomapi {

// Finds the hosting page's element that holds this client. Without a page bridge (this app runs
// in none) there is nothing to ask, so getId gives none.
class IsItMe {
public:
    static std::optional<QString> getId();
    // The page's answer to the check: true only for the last check number.
    static bool callMeFromJavascript(const QString& id, double number);
    static double lastCheckNumber() { return s_checkNumber; }
    // Makes a new check number, as getId does before asking the page.
    static double newCheckNumber();

private:
    static inline double s_checkNumber = 0;
};

} // namespace roomapi
