#pragma once

#include "app/Sites.h"

#include <memory>

namespace app {

// The sites the user opened most recently, kept on the device as a JSON array under "mruSites" in
// the order they were first added. Every call reads the store afresh.
class MRUSites {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr int MAX_MRU_SITES = 20;
    static inline const QString STORE_KEY = QStringLiteral("mruSites");

    static MRUSites& instance();
    explicit MRUSites(Token) {}

    // Records that the user opens `site` now.
    void addMRUSite(Site& site);
    // The remembered sites, newest first. A stored value that is not a JSON array of site records
    // reads as no sites (and is replaced by the next add).
    std::shared_ptr<Sites> getMRUSites() const;
    void deleteMRUSites();
};

} // namespace app
