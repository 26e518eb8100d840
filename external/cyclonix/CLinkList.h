#pragma once

#include <cstdint>

// One element of a CLinkList. Owners walk next/prev and read value directly.
template <class T> struct CLinkNode
{
    CLinkNode* next = nullptr;
    CLinkNode* prev = nullptr;
    T value{};
};

// Doubly linked list shared by the program and the outside libraries. Fields are
// public because owners walk the chain themselves. While `bounded` is set, an
// insertion that makes `count` exceed `maxCount` drops one element at the far end.
// Copies are deep: every element is copied with T's assignment, and a copy keeps
// the destination's own maxCount and bounded. Empty keeps the nodes for the list's next
// insertions, so that a list emptied and filled again and again allocates only once.
template <class T> class CLinkList
{
public:
    using Node = CLinkNode<T>;

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;
    int32_t maxCount = 100;
    int32_t bounded = 0;

    CLinkList() = default;
    CLinkList(const CLinkList& other) { Copy(other); }
    CLinkList& operator=(const CLinkList& other)
    {
        Copy(other);
        return *this;
    }
    ~CLinkList()
    {
        RemoveAll();
        while (m_spare != nullptr) {
            Node* next = m_spare->next;
            delete m_spare;
            m_spare = next;
        }
    }

    void AddTail(const T& value) { LinkAtTail(NewNode(value)); }
    void AddTail() { LinkAtTail(NewNode(T{})); }

    void AddHead(const T& value)
    {
        Node* node = NewNode(value);
        node->next = head;
        if (head != nullptr) {
            head->prev = node;
        } else {
            tail = node;
        }
        head = node;
        ++count;
        if (IsOverflowing()) {
            RemoveTail();
        }
    }

    int InsertAt(int index, const T& value) { return InsertNodeAt(index, NewNodeIfValid(index, &value)); }
    int InsertAt(int index) { return InsertNodeAt(index, NewNodeIfValid(index, nullptr)); }

    int InsertBefore(Node* where, const T& value)
    {
        if (where == nullptr) {
            return 0;
        }
        LinkBefore(where, NewNode(value));
        ++count;
        if (IsOverflowing()) {
            RemoveTail();
        }
        return 1;
    }

    int InsertAfter(Node* where, const T& value)
    {
        if (where == nullptr) {
            return 0;
        }
        Node* node = NewNode(value);
        node->prev = where;
        node->next = where->next;
        if (where->next != nullptr) {
            where->next->prev = node;
        } else {
            tail = node;
        }
        where->next = node;
        ++count;
        if (IsOverflowing()) {
            RemoveHead();
        }
        return 1;
    }

    int Remove(Node* node)
    {
        if (node == nullptr || head == nullptr) {
            return 0;
        }
        Node* walk = head;
        while (walk != nullptr && walk != node) {
            walk = walk->next;
        }
        if (walk == nullptr) {
            return 0;
        }
        Unlink(node);
        return 1;
    }

    int RemoveAt(int index)
    {
        Node* node = GetNodeAt(index);
        if (node == nullptr) {
            return 0;
        }
        Unlink(node);
        return 1;
    }

    void RemoveHead()
    {
        if (head != nullptr) {
            Unlink(head);
        }
    }

    void RemoveTail()
    {
        if (tail != nullptr) {
            Unlink(tail);
        }
    }

    void RemoveAll()
    {
        count = 0;
        Node* walk = head;
        while (walk != nullptr) {
            Node* next = walk->next;
            delete walk;
            walk = next;
        }
        head = nullptr;
        tail = nullptr;
    }

    // Like RemoveAll, but the nodes are kept (not reachable from head) for the next insertions.
    void Empty()
    {
        if (tail != nullptr) {
            tail->next = m_spare;
            m_spare = head;
        }
        head = nullptr;
        tail = nullptr;
        count = 0;
    }

    // Empties other and keeps all its nodes, its elements' and those it kept, for this list's
    // insertions.
    void TakeNodes(CLinkList& other)
    {
        other.Empty();
        if (&other == this || other.m_spare == nullptr) {
            return;
        }
        Node* last = other.m_spare;
        while (last->next != nullptr) {
            last = last->next;
        }
        last->next = m_spare;
        m_spare = other.m_spare;
        other.m_spare = nullptr;
    }

    T* GetAt(int index) const
    {
        Node* node = GetNodeAt(index);
        return node != nullptr ? &node->value : nullptr;
    }

    Node* GetNodeAt(int index) const
    {
        if (count <= 0 || index < 0 || index >= count) {
            return nullptr;
        }
        // From the nearer end: lists of rows are filled at the tail, one row after another.
        if (index >= count / 2) {
            Node* walk = tail;
            for (int i = count - 1; i > index && walk != nullptr; --i) {
                walk = walk->prev;
            }
            return walk;
        }
        Node* walk = head;
        for (int i = 0; i < index && walk != nullptr; ++i) {
            walk = walk->next;
        }
        return walk;
    }

    int GetCount() const { return count; }

    // Copying a list onto itself keeps it; a null source just empties this list.
    void Copy(const CLinkList* source)
    {
        if (source == this) {
            return;
        }
        RemoveAll();
        if (source == nullptr) {
            return;
        }
        for (Node* walk = source->head; walk != nullptr; walk = walk->next) {
            AddTail(walk->value);
        }
    }
    void Copy(const CLinkList& source) { Copy(&source); }

private:
    Node* NewNode(const T& value)
    {
        Node* node = m_spare;
        if (node != nullptr) {
            m_spare = node->next;
            node->next = nullptr;
            node->prev = nullptr;
        } else {
            node = new Node;
        }
        node->value = value;
        return node;
    }

    // InsertAt allocates nothing for a refused index.
    Node* NewNodeIfValid(int index, const T* value)
    {
        if (index < 0) {
            return nullptr;
        }
        return NewNode(value != nullptr ? *value : T{});
    }

    bool IsOverflowing() const { return bounded != 0 && count > maxCount; }

    void LinkAtTail(Node* node)
    {
        node->prev = tail;
        node->next = nullptr;
        if (tail != nullptr) {
            tail->next = node;
        } else {
            head = node;
        }
        tail = node;
        ++count;
        if (IsOverflowing()) {
            RemoveHead();
        }
    }

    void LinkBefore(Node* where, Node* node)
    {
        node->next = where;
        node->prev = where->prev;
        if (where->prev != nullptr) {
            where->prev->next = node;
        } else {
            head = node;
        }
        where->prev = node;
    }

    int InsertNodeAt(int index, Node* node)
    {
        if (index < 0) {
            return -2;
        }
        if (index >= count) {
            LinkAtTail(node);
            return 0;
        }
        LinkBefore(GetNodeAt(index), node);
        ++count;
        if (IsOverflowing()) {
            RemoveTail();
        }
        return 0;
    }

    void Unlink(Node* node)
    {
        if (node->prev != nullptr) {
            node->prev->next = node->next;
        } else {
            head = node->next;
        }
        if (node->next != nullptr) {
            node->next->prev = node->prev;
        } else {
            tail = node->prev;
        }
        delete node;
        --count;
    }

    Node* m_spare = nullptr; // emptied nodes, chained by next
};
