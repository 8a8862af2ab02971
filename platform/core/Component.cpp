/*
 * Components form an ownership tree: each owner keeps its owned components in insertion order,
 * deletes them when it is destroyed, and reports insertions and removals through Notification.
 * Component names are unique within an owner, ignoring case, and ValidateRename enforces this.
 * Once an owner holds 32 components, its first lookup builds a name index, which Insert, Remove
 * and SetName then keep current. FreeNotification links two components in both directions, so each
 * destructor can tell its peers with opRemove. Broadcast walks lists sorted by insertSeq_, so a
 * handler may change the list while the walk is under way.
 */
#include "core/Component.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "core/ClassRegistry.h"
#include "core/ComponentNameIndex.h"

namespace vcl {

const TClassInfo& TComponent::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TComponent>("TComponent")
                                       .Prop("Name", &TComponent::Name, &TComponent::SetName)
                                       .Prop("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                       .Build();
    return info;
}
// Registered during static initialisation, so form files can create TComponent by name.
static TClassRegistration registerComponent(TComponent::StaticClassInfo());

bool IsValidIdent(std::string_view text) {
    if (text.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(text[0])) return false;
    return std::all_of(text.begin() + 1, text.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

// The order matters. The whole subtree is marked as destroying first, so handlers can see
// Destroying(). Then every free-notification peer is unlinked and told. Then the owned components
// are deleted. Last, this component leaves its owner, which notifies the owner's tree.
TComponent::~TComponent() {
    Destroying_();
    // Everyone who asked to be told forgets this component.
    while (!freeNotifies_.empty()) {
        // The entry is popped, and this component is erased from the peer's list, before the peer
        // is told, so the peer's handler no longer sees a link to this component.
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        auto& theirs = other->freeNotifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Destroying_() {
    // Stops repeated marking when an outer destruction has already marked this subtree.
    if (state_.Contains(csDestroying)) return;
    state_.Include(csDestroying);
    for (TComponent* c : components_) c->Destroying_();
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

namespace {
// Owners with at least this many components look names up through the name index.
constexpr size_t NameIndexThreshold = 32;
} // namespace

void TComponent::BuildNameIndex() const {
    nameIndex_ = std::make_unique<TComponentNameIndex>();
    // Reserves for the list's capacity rather than its size, so insertions up to that capacity do
    // not rehash. For example, a capacity of 64 gives Reserve(64), which makes 128 slots.
    nameIndex_->Reserve(components_.capacity());
    for (TComponent* c : components_)
        if (!c->name_.empty()) nameIndex_->Insert(c);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    // Below 32 components the list is scanned. The index is not dropped when the owner shrinks
    // again, so Insert, Remove and SetName keep it current until DestroyComponents resets it.
    if (components_.size() >= NameIndexThreshold) {
        if (!nameIndex_) BuildNameIndex();
        return nameIndex_->Find(name);
    }
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::PrefetchNameEntry(std::string_view name) const {
    if (nameIndex_ && !name.empty()) nameIndex_->PrefetchSlot(name);
}

void TComponent::PrefetchNamedComponent(std::string_view name) const {
    if (!nameIndex_ || name.empty()) return;
    // Its name is compared, and a reference to it usually asks FreeNotification of it.
    if (const TComponent* c = nameIndex_->Candidate(name)) {
        __builtin_prefetch(c);
        __builtin_prefetch(&c->name_);
        __builtin_prefetch(&c->freeNotifies_);
    }
}

void TComponent::SetName(const std::string& NewName) {
    // Only an exact match returns early. A change of case alone goes on, and ValidateRename lets
    // it pass as the same text.
    if (NewName == name_) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    // Validation runs before the index or name_ change, so a duplicate-name exception leaves both
    // untouched.
    if (owner_) owner_->ValidateRename(this, name_, NewName);
    TComponentNameIndex* index = owner_ ? owner_->nameIndex_.get() : nullptr;
    // The index entry is erased under the old name, because its slot was placed by that name's
    // hash. This must happen before name_ is overwritten.
    if (index && !name_.empty()) index->Erase(this, name_);
    name_ = NewName;
    if (index && !name_.empty()) index->Insert(this);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
    // An empty name is never a duplicate, and renaming a component to a different case of its own
    // name is allowed.
    if (NewName.empty() || SameText(CurName, NewName)) return;
    TComponent* other = FindComponent(NewName);
    if (other && other != AComponent) throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::Insert(TComponent* AComponent) {
    // Each owner's sequence numbers only increase, which keeps components_ and insertListeners_
    // sorted by insertSeq_ as Broadcast needs. A re-inserted component gets a new, larger number.
    AComponent->insertSeq_ = nextInsertSeq_++;
    components_.push_back(AComponent);
    AComponent->owner_ = this;
    if (nameIndex_ && !AComponent->name_.empty()) nameIndex_->Insert(AComponent);
    // Leaving the previous owner took the component out of that owner's listeners, so a component
    // that wants insertions, or owns components that do, joins the new owner's chain again.
    if (AComponent->wantsInserts_ || !AComponent->insertListeners_.empty()) AComponent->JoinOwnerInsertListeners();
}

void TComponent::Remove(TComponent* AComponent) {
    AComponent->owner_ = nullptr;
    if (AComponent->inOwnerInsertListeners_) {
        AComponent->inOwnerInsertListeners_ = false;
        insertListeners_.erase(std::find(insertListeners_.begin(), insertListeners_.end(), AComponent));
    }
    if (nameIndex_ && !AComponent->name_.empty()) nameIndex_->Erase(AComponent, AComponent->name_);
    // DestroyComponents always removes the last entry, so this path avoids a linear erase.
    if (!components_.empty() && components_.back() == AComponent) components_.pop_back();
    else components_.erase(std::remove(components_.begin(), components_.end(), AComponent), components_.end());
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent) return;
    // A component moving from another owner first goes through that owner's removal, including its
    // notifications.
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    // Passing an empty current name forces the duplicate check for any non-empty name.
    ValidateRename(AComponent, std::string(), AComponent->name_);
    Insert(AComponent);
    if (state_.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // A component this owner does not own is ignored, so a repeated call notifies no one twice.
    if (!AComponent || AComponent->owner_ != this) return;
    // Handlers are told before the component is unlinked, so they still find it in the owner's
    // list.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::DestroyComponents() {
    // Every entry would go one by one, each a cache miss in a large owner; a lookup made while the
    // components go (from a notification) builds the index again from what is left.
    nameIndex_.reset();
    while (!components_.empty()) {
        TComponent* instance = components_.back();
        Remove(instance);
        delete instance;
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // Links to self are refused, and the add helper skips duplicates on both sides.
    if (!AComponent || AComponent == this) return;
    auto add = [](std::vector<TComponent*>& list, TComponent* c) {
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    };
    add(freeNotifies_, AComponent);
    add(AComponent->freeNotifies_, this);
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent), freeNotifies_.end());
    auto& theirs = AComponent->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::ReceiveInsertNotifications() {
    wantsInserts_ = true;
    JoinOwnerInsertListeners();
}

void TComponent::JoinOwnerInsertListeners() {
    // Walks up the ownership chain, entering each link into its owner's listener list, and stops
    // at the first link already entered, since everything above it is in place. For example, a
    // grandchild that asks also enters its owner into the grandparent's list, so opInsert
    // forwarded from the top reaches it.
    for (TComponent* c = this; c->owner_ && !c->inOwnerInsertListeners_; c = c->owner_) {
        auto& list = c->owner_->insertListeners_;
        // Inserting with upper_bound on insertSeq_ keeps the list in insertion order.
        auto at = std::upper_bound(list.begin(), list.end(), c->insertSeq_,
                                   [](uint64_t seq, const TComponent* x) { return seq < x->insertSeq_; });
        list.insert(at, c);
        c->inOwnerInsertListeners_ = true;
    }
}

void TComponent::Broadcast(std::vector<TComponent*>& list, TComponent* AComponent, TOperation Operation) {
    // Last first, by index into the live list. A handler may free or add components of this
    // owner: then the walk goes on with the components inserted before the one just told, so
    // nobody is told twice or skipped, without copying the list for every call.
    size_t i = list.size();
    while (i > 0) {
        TComponent* told = list[--i];
        const uint64_t seq = told->insertSeq_;
        const size_t size = list.size();
        told->Notification(AComponent, Operation);
        // A changed size, or a different entry at slot i, means a handler edited the list. The
        // walk then resumes just below the first entry whose seq is at least told's seq. Example:
        // with seqs [1,3,5] and told=5, a handler removes 3; the list becomes [1,5], lower_bound
        // gives 1, and seq 1 is told next. If the handler removes told instead, the list becomes
        // [1,3], i becomes 2, and seq 3 is told next.
        if (list.size() != size || list[i] != told) {
            auto below = std::lower_bound(list.begin(), list.end(), seq,
                                          [](const TComponent* x, uint64_t s) { return x->insertSeq_ < s; });
            i = static_cast<size_t>(below - list.begin());
        }
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // opRemove drops AComponent from this side's free-notification list and goes to every owned
    // component. opInsert goes only to the insert listeners.
    if (Operation == opRemove) {
        if (AComponent)
            freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                                freeNotifies_.end());
        Broadcast(components_, AComponent, Operation);
    } else {
        Broadcast(insertListeners_, AComponent, Operation);
    }
}

void TComponent::Loaded() {
    state_.Exclude(csLoading);
    state_.Exclude(csReading);
}

void TComponent::BeginLoading() {
    state_.Include(csLoading);
    state_.Include(csReading);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only the root itself enumerates its owned components; for any other Root this yields
    // nothing.
    if (Root != this) return;
    // Iterates over a copy, so Proc may add or remove this owner's components.
    for (TComponent* c : std::vector<TComponent*>(components_))
        if (!c->HasParent()) Proc(c);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value) state_.Include(csDesigning);
    else state_.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void SetDesigning(TComponent* component, bool value) {
    if (component) component->SetDesigning(value, true);
}

} // namespace vcl
