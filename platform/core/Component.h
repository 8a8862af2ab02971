// TComponent: named objects in an ownership tree. An owner destroys what it owns; components that
// refer to each other stay valid through opRemove notifications.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Persistent.h"
#include "core/Set.h"
#include "core/TypeInfo.h"

namespace vcl {

enum TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
VCL_ENUM_TYPE(TComponentStateFlag, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning",
              "csAncestor", "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance")
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };
VCL_ENUM_TYPE(TOperation, "opInsert", "opRemove")

class TComponent;
class TComponentNameIndex;
using TGetChildProc = std::function<void(TComponent*)>;

class TComponent : public TPersistent {
    VCL_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const; // EListError when out of range
    int ComponentIndex() const;              // position in the owner's list, -1 without owner
    TComponent* FindComponent(std::string_view name) const; // case-insensitive, null when absent
    // Hints for a caller about to ask FindComponent for many names in a row (a form file's
    // references, the names of the components it creates): PrefetchNameEntry starts loading the
    // name's index entry; PrefetchNamedComponent, called a few names later once the entry is
    // loaded, starts loading the component it names. They change nothing, and do nothing for an
    // owner that looks names up by scanning its list.
    void PrefetchNameEntry(std::string_view name) const;
    void PrefetchNamedComponent(std::string_view name) const;

    const std::string& Name() const { return name_; }
    // Renames the component. An invalid identifier or a name another component of the same owner
    // already has raises EComponentError.
    virtual void SetName(const std::string& NewName);
    int Tag() const { return tag_; }
    void SetTag(int value) { tag_ = value; }

    TComponentState ComponentState() const { return state_; }
    bool Designing() const { return state_.Contains(csDesigning); }
    bool Loading() const { return state_.Contains(csLoading); }
    bool Destroying() const { return state_.Contains(csDestroying); }

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Destroys every owned component, last first.
    void DestroyComponents();

    // Asks to be told (Notification with opRemove) when AComponent is destroyed; both sides forget
    // each other when either goes.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Told about components inserted into or removed from the owner tree and about components
    // this one asked FreeNotification of. The default forwards removals to every owned
    // component and insertions to the owned components that asked for them (see
    // ReceiveInsertNotifications); the owner itself always hears of both.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Runs once a form file has been read completely; clears csLoading.
    virtual void Loaded();

    // The parent relation that form files nest (controls inside their parent control). The
    // defaults: no parent.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value);
    // The components a form-file writer writes inside this one: for the root, every owned component
    // without a parent; controls add their children.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);

    // Component state changes made by the form-file reader and the designer.
    void SetDesigning(bool Value, bool SetChildren = true);
    void IncludeState(TComponentStateFlag flag) { state_.Include(flag); }
    void ExcludeState(TComponentStateFlag flag) { state_.Exclude(flag); }
    // Sets csLoading and csReading on this component (reading a form file); Loaded clears them.
    void BeginLoading();

protected:
    // Asks to hear (Notification with opInsert) of every component later inserted into this
    // component's owner, or anywhere below it. Insertions are not broadcast to every sibling, so
    // that an owner of n components is filled in O(n), not O(n^2); a component that watches its
    // siblings arrive calls this, usually from its constructor. Removals reach everyone.
    void ReceiveInsertNotifications();
    // Marks this component and everything it owns as being destroyed.
    void Destroying_();
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);
    virtual void SetChildOrder(TComponent*, int) {}

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void BuildNameIndex() const;
    // Enters this component into its owner's insertListeners_ (and the owner into its own
    // owner's, so that the forwarding reaches it).
    void JoinOwnerInsertListeners();
    // Tells every component of `list` (ordered by insertSeq_) about AComponent, last first.
    static void Broadcast(std::vector<TComponent*>& list, TComponent* AComponent, TOperation Operation);

    TComponent* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    TComponentState state_;
    std::vector<TComponent*> components_;
    // The owned components that hear insertions: those that asked, and those owning such
    // components. Both lists are in insertion order.
    std::vector<TComponent*> insertListeners_;
    // Position in the owner's lists: owners number their components as they insert them.
    uint64_t insertSeq_ = 0;
    uint64_t nextInsertSeq_ = 0;
    bool wantsInserts_ = false;
    bool inOwnerInsertListeners_ = false;
    std::vector<TComponent*> freeNotifies_;
    // Owned components by name (case-insensitive), built once an owner holds many components, so
    // that FindComponent and the duplicate-name check of SetName do not compare names one by one.
    // A flat table that refers to the components' own names (ComponentNameIndex.h).
    mutable std::unique_ptr<TComponentNameIndex> nameIndex_;
};

// Whether text is a valid identifier (letters, digits and underscores, not starting with a digit).
bool IsValidIdent(std::string_view text);

// Puts a component and everything it owns into design state, as the form designer does.
void SetDesigning(TComponent* component, bool value);

} // namespace vcl
