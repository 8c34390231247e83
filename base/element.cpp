/*
 * Keeps a doubly linked list that owns its elements, adds string handling and line files on top,
 * and ends with a random range helper. Append and InsertAfter set an element's owner and links,
 * and Unlink checks those same fields before it detaches anything. After a bare Unlink the caller
 * must delete the element. Elements and their blocks are released with delete and delete[], so
 * they must come from new and new[].
 */
#include "base/element.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/dstring.h"

TElement::~TElement() { FreeData(); }

unsigned char* TElement::SetDataSize(int32_t n) {
    FreeData();
    // Zero or a negative n leaves the element without a block, and null is returned.
    if (n > 0) {
        data = new unsigned char[n];
        dataSize = n;
    }
    return data;
}

void TElement::FreeData() {
    delete[] data;
    data = nullptr;
    dataSize = 0;
}

TList::~TList() { Clear(); }

TElement* TList::At(int32_t i) const {
    if (i < 0 || i >= count) return nullptr;
    TElement* e = first;
    while (e && i-- > 0) e = e->next;
    return e;
}

int32_t TList::IndexOf(const TElement* e) const {
    if (!e) return -1;
    int32_t i = 0;
    for (TElement* p = first; p; p = p->next, ++i)
        if (p == e) return i;
    return -1;
}

// The element must not sit in another list: its old neighbours are not updated here and would
// still point at it.
int32_t TList::Append(TElement* e) {
    if (!e) return count;
    e->owner = this;
    e->prev = last;
    e->next = nullptr;
    if (last) last->next = e;
    else first = e;
    last = e;
    return ++count;
}

void TList::InsertAfter(TElement* pos, TElement* e) {
    if (!pos || !e) return;
    e->owner = this;
    e->prev = pos;
    e->next = pos->next;
    if (pos->next) pos->next->prev = e;
    else last = e;
    // Comes last because the lines above still need the old successor of pos.
    pos->next = e;
    ++count;
}

int32_t TList::Unlink(TElement* e) {
    // Only elements linked here right now: unlinking a stranger, or the same
    // element twice (its links are stale), would corrupt the list.
    if (!e || e->owner != this || (e->prev ? e->prev->next != e : first != e)) return count;
    if (e->prev) e->prev->next = e->next;
    else first = e->next;
    if (e->next) e->next->prev = e->prev;
    else last = e->prev;
    return --count;
}

void TList::Remove(TElement* e) {
    if (!e) return;
    Unlink(e);
    // Runs even when Unlink refused the element, so pass one that is in this list or in none.
    delete e;
}

int32_t TList::UnlinkAt(int32_t i) { return Unlink(At(i)); }

void TList::RemoveAt(int32_t i) {
    TElement* e = At(i);
    if (e) Remove(e);
}

void TList::Clear() {
    TElement* e = first;
    while (e) {
        TElement* n = e->next;
        delete e;
        e = n;
    }
    // Reset only after the loop, so an element's destructor must not use the list: its links
    // already lead to deleted elements.
    first = last = nullptr;
    count = 0;
}

TElement* TList::FirstThat(const std::function<bool(TElement*, int32_t)>& pred) const {
    if (!pred) return nullptr;
    int32_t i = 0;
    for (TElement* e = first; e; ++i) {
        TElement* n = e->next;
        if (pred(e, i)) return e;
        e = n;
    }
    return nullptr;
}

void TList::ForEach(const std::function<void(TElement*, int32_t)>& fn) {
    if (!fn) return;
    int32_t i = 0;
    for (TElement* e = first; e; ++i) {
        TElement* n = e->next;
        fn(e, i);
        e = n;
    }
}

// The two lists must differ: copies appended to the list being walked would keep the loop from
// ever ending. An element without data still gives an empty dstring, so positions correspond.
void TList::AppendCopies(const TList& from, TList& to) {
    for (TElement* e = from.first; e; e = e->next) {
        dstring* s = new dstring();
        if (e->data && e->dataSize > 0) {
            // The source block need not be terminated: copy it as text of
            // at most dataSize bytes.
            size_t n = strnlen(reinterpret_cast<const char*>(e->data), e->dataSize);
            // Three bytes "abc" without a terminator give n = 3 and a block of 4.
            s->SetDataSize(static_cast<int32_t>(n + 1));
            memcpy(s->data, e->data, n);
            s->data[n] = 0;
        }
        to.Append(s);
    }
}

const char* TStringList::StringAt(int32_t i) const {
    TElement* e = At(i);
    if (!e || !e->data) return "";
    return reinterpret_cast<const char*>(e->data);
}

static bool EqualNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Unsigned bytes; those outside A-Z, accented letters included, must match exactly.
        unsigned char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
        if (!x) return true;
    }
}

int32_t TStringList::IndexOfString(const char* s) const {
    if (!s) return -1;
    int32_t i = 0;
    for (TElement* e = first; e; e = e->next, ++i)
        if (e->data && EqualNoCase(reinterpret_cast<const char*>(e->data), s)) return i;
    return -1;
}

void TStringList::RemoveEmpty() {
    ForEach([this](TElement* e, int32_t) {
        // Safe inside ForEach, which has already read the successor.
        if (!e->data || !e->data[0]) Remove(e);
    });
}

int TStringList::LoadLines(const char* path) {
    if (!path || access(path, R_OK) != 0) return 0;
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    char buf[1024];
    // A line of 2000 characters becomes two elements, of 1023 and 977.
    while (fgets(buf, sizeof buf, f)) {
        size_t n = strlen(buf);
        while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
        Append(new dstring(buf));
    }
    fclose(f);
    return 1;
}

bool TStringList::SaveLines(const char* path) const {
    FILE* f = path ? fopen(path, "wb") : nullptr;
    if (!f) {
        fprintf(stderr, "Impossibile creare il file %s\n", path ? path : "");
        return false;
    }
    bool ok = true;
    for (TElement* e = first; e; e = e->next) {
        const char* t = e->data ? reinterpret_cast<const char*>(e->data) : "";
        size_t n = strlen(t);
        // `ok` stands last so that writing goes on after a failure, which is still remembered.
        ok = fwrite(t, 1, n, f) == n && ok;
        if (!(n >= 2 && t[n - 2] == '\r')) ok = fputc('\r', f) != EOF && ok;
        if (!(n >= 1 && t[n - 1] == '\n')) ok = fputc('\n', f) != EOF && ok;
    }
    // fclose writes out what is still buffered, so a full disk may show only here.
    return fclose(f) == 0 && ok;
}

int RandomRange(int a, int b) {
    // The formula expects 15 random bits; glibc's rand() gives 31.
    long long r = RAND_MAX > 32767 ? (rand() >> 16) & 0x7FFF : rand();
    // Computed in 64 bits, since b - a + 1 can exceed an int. For 1..6 the span is 6: r = 0 gives
    // 1, and r = 32767 gives 1 + 5 = 6.
    long long span = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + span * r / 32768);
}
