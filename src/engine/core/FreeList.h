#pragma once

namespace engine {

// Whether freed memory is kept for reuse. Sanitizer builds hand every block back to the heap,
// so that a stale pointer into one is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kReuseFreedMemory = false;
#else
inline constexpr bool kReuseFreedMemory = true;
#endif

// A stack of free blocks of memory, linked through their first bytes (a block holds a pointer at
// least). Constant-initialised and trivially destructible, so a pool of them is usable before
// main and after it. It takes no lock: its owner does, where threads share it.
class FreeList {
public:
    bool Empty() const { return m_top == nullptr; }
    void Push(void* block) {
        auto* node = static_cast<Node*>(block);
        node->next = m_top;
        m_top = node;
    }
    // The block pushed last; the list must not be empty.
    void* Pop() {
        Node* node = m_top;
        m_top = node->next;
        return node;
    }

private:
    struct Node {
        Node* next;
    };
    Node* m_top = nullptr;
};

} // namespace engine
