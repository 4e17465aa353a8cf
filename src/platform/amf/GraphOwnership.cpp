/*
 * Decides which edges of decoded graphs own their target. add() queues values until ownership is
 * first in doubt, then walk() goes through the queue and each later value, rewriting edges in
 * place as strong or weak. The marks persist between walks, so a node is expanded once until
 * clear().
 */
#include "platform/amf/GraphOwnership.h"

#include "platform/amf/ValueNodes.h"

#include <QHash>
#include <vector>

namespace platform::amf::detail {

namespace {

// The i-th value a node holds, in wire order; null past the last.
Value* edgeAt(Type type, Node* node, size_t i) {
    switch (type) {
    case Type::Object: {
        auto* o = static_cast<ObjectNode*>(node);
        if (i < o->sealed.size())
            return &o->sealed[i];
        // The index runs on from one part into the next: with two sealed values, i = 4 is dynamic
        // member 2, and the index just past the dynamic members is the external body.
        i -= o->sealed.size();
        if (i < size_t(o->dynamic.size()))
            return &o->dynamic.valueAt(qsizetype(i));
        return i == size_t(o->dynamic.size()) && o->externalPart ? &o->externalPart->body : nullptr;
    }
    case Type::EcmaArray:
    case Type::Array: {
        auto* a = static_cast<ArrayNode*>(node);
        if (i < size_t(a->assoc.size()))
            return &a->assoc.valueAt(qsizetype(i));
        i -= size_t(a->assoc.size());
        return i < a->dense.size() ? &a->dense[i] : nullptr;
    }
    case Type::Vector: {
        auto* v = static_cast<VectorNode*>(node);
        return i < v->items.size() ? &v->items[i] : nullptr;
    }
    case Type::Dictionary: {
        auto* d = static_cast<DictionaryNode*>(node);
        if (i >= 2 * d->entries.size())
            return nullptr;
        // Keys and values alternate, so i = 5 is the value of entry 2.
        auto& entry = d->entries[i / 2];
        return i % 2 == 0 ? &entry.first : &entry.second;
    }
    default:
        return nullptr;
    }
}

} // namespace

void GraphOwnership::add(const Value& root, bool needed) {
    if (!root.isComplex())
        return;
    if (!m_active && !needed) {
        m_pending.push_back(root);
        return;
    }
    if (!m_active) {
        m_active = true;
        // Earlier values go first and in order, since the first walk to reach a node settles its
        // edges.
        for (const Value& earlier : m_pending)
            walk(earlier);
        m_pending.clear();
    }
    walk(root);
}

void GraphOwnership::clear() {
    m_active = false;
    m_pending.clear();
    m_marks.clear();
}

void GraphOwnership::walk(const Value& root) {
    Node* rootNode = root.node();
    if (!rootNode || m_marks.contains(rootNode))
        return;
    struct Frame {
        Type type;
        Node* node;
        size_t next = 0;
    };
    // An explicit stack: through references a hostile graph can be far deeper than the nesting
    // limit lets the reader itself go.
    std::vector<Frame> path{{root.type(), rootNode}};
    m_marks.insert(rootNode, Mark::OnPath);
    while (!path.empty()) {
        Frame& top = path.back();
        // The position is advanced before a push can happen, because push_back may move the frames
        // and leave top dangling.
        Value* edge = edgeAt(top.type, top.node, top.next++);
        if (!edge) {
            m_marks[top.node] = Mark::Done;
            path.pop_back();
            continue;
        }
        Node* target = edge->node();
        if (!target)
            continue;
        auto mark = m_marks.constFind(target);
        // The target is an ancestor of this edge, or the node itself, so a strong edge would close
        // an owning cycle.
        if (mark != m_marks.cend() && *mark == Mark::OnPath) {
            *edge = edge->weakened();
            continue;
        }
        *edge = edge->strong();
        // A node already marked Done gets its strong edge but is not walked again.
        if (mark == m_marks.cend()) {
            m_marks.insert(target, Mark::OnPath);
            path.push_back({edge->type(), target});
        }
    }
}

} // namespace platform::amf::detail
