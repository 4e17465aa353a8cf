#pragma once

// Ownership of the graphs one reader decodes. A reader holds a back reference into a container it
// is still reading weakly, so that a cycle never keeps itself alive; the containers on the way to
// it own it strongly. A repeated member name can drop that strong owner while a weak edge still
// leads there (on the wire: "a" = B, B = [C], C = [ref B]; then "a" = true and a dense element
// refers to C), and the decoded value would lose B once the reader goes. So once a context has
// both, the reader works ownership out again for every value it returns.

#include "platform/amf/Value.h"

#include <QHash>
#include <vector>

namespace platform::amf::detail {

struct Node;

class GraphOwnership {
public:
    // Called with each value the reader returns, in order. While `needed` has never been true the
    // values are only remembered: the decoder's own order already gave them sound ownership. From
    // then on, one depth-first walk in wire order continues over every value so far: the edges
    // that close a cycle on the walk's path become weak, every other edge strong, so what a value
    // reaches is owned through strong edges that form no cycle. Nodes an earlier value reached keep
    // the ownership they were given. Every node must be alive (the reader's table holds them).
    void add(const Value& root, bool needed);
    void clear();

private:
    void walk(const Value& root);

    enum class Mark : quint8 { OnPath, Done };
    bool m_active = false;
    std::vector<Value> m_pending;
    QHash<const Node*, Mark> m_marks;
};

} // namespace platform::amf::detail
