// Root object, owning linked list and string list.
#pragma once
#include <cstdint>
#include <functional>

class TList;

// Every framework object derives from TElement: it can sit in exactly one
// TList and may carry one raw heap block (`data`, `dataSize` bytes).
class TElement {
public:
    TList* owner = nullptr;   // list it was linked into; not cleared by Unlink
    TElement* prev = nullptr;
    TElement* next = nullptr;
    unsigned char* data = nullptr;   // new[] block, released with delete[]
    int32_t dataSize = 0;

    TElement() = default;
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;
    // Releases `data`; does not unlink (the list's removal operations do).
    virtual ~TElement();

    // Releases the current block and allocates exactly n bytes (contents
    // undefined). Returns the block.
    unsigned char* SetDataSize(int32_t n);
    void FreeData();
};

// Ordered, owning list of elements. Indices are 0-based; every indexed access
// walks from the head.
class TList : public TElement {
public:
    TElement* first = nullptr;
    TElement* last = nullptr;
    int32_t count = 0;

    TList() = default;
    ~TList() override;   // destroys every element, then its own data

    TElement* At(int32_t i) const;
    int32_t IndexOf(const TElement* e) const;
    int32_t Append(TElement* e);
    void InsertAfter(TElement* pos, TElement* e);
    int32_t Unlink(TElement* e);      // e keeps its stale links
    void Remove(TElement* e);         // Unlink, then delete
    int32_t UnlinkAt(int32_t i);
    void RemoveAt(int32_t i);
    void Clear();
    TElement* First() const { return first; }
    TElement* Last() const { return last; }

    // Calls pred(element, index) in order until it returns true.
    TElement* FirstThat(const std::function<bool(TElement*, int32_t)>& pred) const;
    // Calls fn(element, index) on every element; the successor is read first,
    // so fn may remove and destroy the element it was given.
    void ForEach(const std::function<void(TElement*, int32_t)>& fn);

    // Appends to `to` a new dstring holding a copy of each element's data.
    static void AppendCopies(const TList& from, TList& to);
};

// A TList whose elements are dstrings (base/dstring.h).
class TStringList : public TList {
public:
    const char* StringAt(int32_t i) const;          // never null
    int32_t IndexOfString(const char* s) const;     // ASCII case-insensitive
    void RemoveEmpty();
    // Appends one dstring per line (1023-character pieces, CR/LF stripped).
    // 1 when the file was read, 0 when it is not readable (list unchanged).
    int LoadLines(const char* path);
    // Writes every element as a line ending in CR LF (not doubled). False
    // when the file could not be written whole.
    bool SaveLines(const char* path) const;
};

// Inclusive random integer a..b from rand(): a + trunc((b-a+1) * r / 32768).
int RandomRange(int a, int b);
