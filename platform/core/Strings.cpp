/*
 * Provides ASCII-only case helpers and the string-list classes. TStrings builds Add, Move,
 * Exchange, the text forms, assignment and streaming from a few virtual operations: Get, Count,
 * Insert, Delete, Clear, GetObject, PutObject and SetUpdateState. TStringList keeps text and
 * object pairs in a vector, optionally sorted case-insensitively under a duplicate policy. It
 * raises OnChanging and OnChange around each change while no update is open.
 */
#include "core/Strings.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"

namespace vcl {

// Only A to Z and a to z are mapped; every other byte passes through unchanged.
static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
static char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Returns the difference of the first unequal lowercased bytes, else the length difference. So
// "abc" against "ABD" gives -1, and "ab" against "abc" gives -1.
int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(LowerAscii(a[i]));
        int y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x - y;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

// TStrings ---------------------------------------------------------------------------------------

const TClassInfo& TStrings::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStrings>("TStrings").Build();
    return info;
}

void TStrings::Error(const std::string& msg, int index) const {
    throw EStringListError(msg + " (" + std::to_string(index) + ")");
}

// Replaces an entry by deleting and reinserting it, then restores the object that was paired with
// the old string.
void TStrings::Put(int index, const std::string& s) {
    TObject* obj = GetObject(index);
    Delete(index);
    Insert(index, s);
    PutObject(index, obj);
}

// The base class stores no objects: reads return null and writes are dropped.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, TObject* obj) {
    int index = Add(s);
    PutObject(index, obj);
    return index;
}

// A linear, case-insensitive search in which the first match wins.
int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareText(Get(i), s) == 0) return i;
    return -1;
}

void TStrings::AddStrings(const TStrings& other) {
    BeginUpdate();
    // Object pointers are passed along as they are, and the update bracket covers every added
    // item.
    for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
    EndUpdate();
}

// newIndex counts positions after the removal: moving 0 to 2 in [a,b,c] deletes a and then inserts
// it at 2, giving [b,c,a].
void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    std::string s = Get(curIndex);
    TObject* obj = GetObject(curIndex);
    Delete(curIndex);
    Insert(newIndex, s);
    PutObject(newIndex, obj);
}

// Both strings and both objects are read before either slot is written. Put keeps each slot's old
// object, so the PutObject after it is what swaps the objects.
void TStrings::Exchange(int a, int b) {
    std::string sa = Get(a), sb = Get(b);
    TObject *oa = GetObject(a), *ob = GetObject(b);
    Put(a, sb);
    PutObject(a, ob);
    Put(b, sa);
    PutObject(b, oa);
}

// Every line, the last included, ends with a newline.
std::string TStrings::Text() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) out += Get(i) + "\n";
    return out;
}

// Splits on \n, \r\n or a lone \r. A final separator adds no empty line, but "a\n\nb" keeps its
// empty middle line.
void TStrings::SetText(const std::string& text) {
    BeginUpdate();
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        Add(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r') ++end;
        if (end < text.size() && text[end] == '\n') ++end;
        start = end;
    }
    EndUpdate();
}

std::string TStrings::CommaText() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        if (i) out += ',';
        std::string s = Get(i);
        // A string is quoted when it is empty or contains a space, comma or double quote, and
        // inner quotes are doubled. The entries a and b c give a,"b c".
        bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
    }
    return out;
}

// Only the outermost BeginUpdate and the matching EndUpdate call SetUpdateState; extra EndUpdate
// calls are ignored.
void TStrings::BeginUpdate() {
    if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        // Self-assignment must return early, since Clear would empty the source before the copy.
        // Sources that are not string lists fall back to TPersistent::Assign.
        if (src == this) return;
        BeginUpdate();
        Clear();
        AddStrings(*src);
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

// Compares strings case-sensitively, unlike IndexOf and Find, and ignores the paired objects.
bool TStrings::Equals(const TStrings& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

void TStrings::DefineProperties(TFiler& Filer) {
    Filer.DefineProperty(
        "Strings",
        [this](TReader& reader) {
            // Reading clears the list first, so the stored strings replace the current contents.
            BeginUpdate();
            Clear();
            reader.ReadListBegin();
            while (!reader.EndOfList()) Add(reader.ReadString());
            reader.ReadListEnd();
            EndUpdate();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
            writer.WriteListEnd();
        },
        Count() > 0);
}

// TStringList ------------------------------------------------------------------------------------

const TClassInfo& TStringList::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStringList>("TStringList").Build();
    return info;
}
static TClassRegistration registerStringList(TStringList::StaticClassInfo());

// allowEnd also accepts index == Count(), the append position that Insert needs.
void TStringList::CheckIndex(int index, bool allowEnd) const {
    if (index < 0 || index > Count() || (!allowEnd && index == Count())) Error("List index out of bounds", index);
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].Text;
}

void TStringList::Put(int index, const std::string& s) {
    // Put and Insert are refused on a sorted list because they would let the caller choose
    // positions; Add places strings itself.
    if (sorted_) throw EStringListError("Operation not allowed on sorted string list");
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].Text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].Object;
}

void TStringList::PutObject(int index, TObject* obj) {
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].Object = obj;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted string list");
    CheckIndex(index, true);
    Changing();
    items_.insert(items_.begin() + index, Item{s, nullptr});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

// Find supplies the insertion point. Depending on duplicates_, a duplicate is ignored (returning
// the existing index), rejected, or inserted before the equal string already there.
int TStringList::Add(const std::string& s) {
    if (!sorted_) return TStrings::Add(s);
    int index = 0;
    if (Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    Changing();
    items_.insert(items_.begin() + index, Item{s, nullptr});
    Changed();
    return index;
}

int TStringList::IndexOf(const std::string& s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

// A binary search that holds only while items are ordered by CompareText. index receives the first
// position not less than s, which is the insertion point when the result is false.
bool TStringList::Find(const std::string& s, int& index) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), s,
                               [](const Item& item, const std::string& key) { return CompareText(item.Text, key) < 0; });
    index = static_cast<int>(it - items_.begin());
    return it != items_.end() && CompareText(it->Text, s) == 0;
}

// Turning sorting on sorts the items; turning it off keeps the current order.
void TStringList::SetSorted(bool value) {
    if (sorted_ == value) return;
    if (value) Sort();
    sorted_ = value;
}

void TStringList::Sort() {
    // stable_sort keeps strings that differ only in case in their existing order.
    if (items_.size() < 2) return;
    Changing();
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.Text, b.Text) < 0; });
    Changed();
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) Changing();
    else Changed();
}

// Both notifications send nothing while UpdateCount() is nonzero.
void TStringList::Changing() {
    if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

} // namespace vcl
