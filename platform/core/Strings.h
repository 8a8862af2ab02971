// TStrings and TStringList: lists of strings with optional associated objects, sortable, stored
// in form files as a "Strings" list.
#pragma once

#include <string>
#include <vector>

#include "core/Events.h"
#include "core/Persistent.h"

namespace vcl {

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
    VCL_CLASS(TStrings, TPersistent)
public:
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* obj);
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const std::string& s);
    int AddObject(const std::string& s, TObject* obj);
    virtual int IndexOf(const std::string& s) const; // case-insensitive, -1 when absent
    void AddStrings(const TStrings& other);
    void Move(int curIndex, int newIndex);
    void Exchange(int a, int b);
    std::string operator[](int index) const { return Get(index); }

    // All items joined by line breaks; setting it splits at CR, LF or CR LF.
    std::string Text() const;
    void SetText(const std::string& text);
    std::string CommaText() const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler& Filer) override;
    bool Equals(const TStrings& other) const;

protected:
    virtual void SetUpdateState(bool) {}
    void Error(const std::string& msg, int index) const;

private:
    int updateCount_ = 0;
};

class TStringList : public TStrings {
    VCL_CLASS(TStringList, TStrings)
public:
    TStringList() = default;

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* obj) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    int IndexOf(const std::string& s) const override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }
    void Sort();
    // Binary search in a sorted list (case-insensitive). Returns whether s is present and where it
    // is or would be inserted.
    bool Find(const std::string& s, int& index) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    void Changing();
    void Changed();

private:
    struct Item {
        std::string Text;
        TObject* Object = nullptr;
    };
    void CheckIndex(int index, bool allowEnd = false) const;
    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

// ASCII-only case-insensitive comparison (only a-z change case), as the class library compares names.
int CompareText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s); // ASCII upper-casing: only a-z change
std::string LowerCase(std::string_view s);

} // namespace vcl
