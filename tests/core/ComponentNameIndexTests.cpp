#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/TextHash.h"

#include <vcl/vcl.h>

using namespace vcl;

namespace {

// Frees a sibling from its own notification, as a component may do.
class TFreeingWatcher : public TComponent {
public:
    explicit TFreeingWatcher(TComponent* owner) : TComponent(owner) { ReceiveInsertNotifications(); }
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        ++(op == opInsert ? inserts : removes);
        if (op == opInsert && victim) {
            TComponent* v = victim;
            victim = nullptr;
            delete v;
        }
    }
    TComponent* victim = nullptr;
    int inserts = 0;
    int removes = 0;
};

// An owner that lets its components share a name, as a subclass may by overriding ValidateRename.
class TLenientOwner : public TComponent {
public:
    using TComponent::TComponent;

protected:
    void ValidateRename(TComponent*, const std::string&, const std::string&) override {}
};

// Hears of its siblings' destruction and looks names up in the owner each time.
struct TLookups {
    int told = 0;
    int goneStillFound = 0;
    int selfMissing = 0;
};
class TLookingWatcher : public TComponent {
public:
    TLookingWatcher(TComponent* owner, TLookups& lookups) : TComponent(owner), lookups_(lookups) {}
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op != opRemove || !Owner() || c == this) return;
        ++lookups_.told;
        if (Owner()->FindComponent(c->Name()) == c) ++lookups_.goneStillFound;
        if (Owner()->FindComponent(Name()) != this) ++lookups_.selfMissing;
    }

private:
    TLookups& lookups_;
};

// What FindComponent must answer: the first owned component whose name equals, case-insensitively.
TComponent* FindByScan(const TComponent& owner, std::string_view name) {
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (!name.empty() && SameText(owner.Components(i)->Name(), name)) return owner.Components(i);
    return nullptr;
}

} // namespace

// Owners with many components look names up through a hashed index; it must follow every
// insertion, removal and rename, case-insensitively.
TEST(ComponentNameIndex, FollowsInsertRemoveAndRenameInLargeOwners) {
    for (int count : {5, 100}) { // below and above the size where the index is used
        SCOPED_TRACE(count);
        TComponent owner(nullptr);
        std::vector<TComponent*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(new TComponent(&owner));
            made.back()->SetName("Comp" + std::to_string(i));
        }
        EXPECT_EQ(owner.FindComponent("COMP3"), made[3]);
        EXPECT_EQ(owner.FindComponent("Comp" + std::to_string(count - 1)), made.back());
        EXPECT_EQ(owner.FindComponent("Missing"), nullptr);

        made[3]->SetName("Renamed");
        EXPECT_EQ(owner.FindComponent("Comp3"), nullptr);
        EXPECT_EQ(owner.FindComponent("renamed"), made[3]);
        EXPECT_THROW(made[4]->SetName("RENAMED"), EComponentError);
        made[3]->SetName("");
        EXPECT_EQ(owner.FindComponent("Renamed"), nullptr);
        made[4]->SetName("Renamed"); // the name is free again

        delete made[1];
        EXPECT_EQ(owner.FindComponent("Comp1"), nullptr);
        auto* moved = made[2];
        TComponent other(nullptr);
        other.InsertComponent(moved);
        EXPECT_EQ(owner.FindComponent("Comp2"), nullptr);
        EXPECT_EQ(other.FindComponent("Comp2"), moved);
        auto* fresh = new TComponent(&owner);
        fresh->SetName("Comp1");
        EXPECT_EQ(owner.FindComponent("comp1"), fresh);
    }
}

TEST(ComponentNameIndex, BroadcastTellsEachRemainingComponentOnceWhenOneIsFreedMeanwhile) {
    TComponent owner(nullptr);
    std::vector<TFreeingWatcher*> w;
    for (int i = 0; i < 4; ++i)
        w.push_back(new TFreeingWatcher(&owner));
    for (TFreeingWatcher* x : w)
        x->inserts = 0;
    w[3]->victim = w[1]; // the last is told first and frees a lower one
    new TComponent(&owner);
    EXPECT_EQ(owner.ComponentCount(), 4);
    // Each remaining watcher hears of the insertion once and of the removal of w1 once.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(w[i]->inserts, 1) << i;
        EXPECT_EQ(w[i]->removes, 1) << i;
    }
}

// Names are hashed case-insensitively a word at a time: only the ASCII capitals fold, at
// every position of a word and across the word boundary.
TEST(HashIgnoringCase, FoldsExactlyTheAsciiCapitals) {
    using namespace std::string_view_literals;
    struct Row {
        std::string_view a, b;
        bool same;
    };
    const Row rows[] = {
        {"Button1", "BUTTON1", true},
        {"abcdefgh", "ABCDEFGH", true},                   // one whole word
        {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOPQ", true}, // two words and a tail
        {"AZaz_09", "azAZ_09", true},                     // the ends of the letter ranges
        {"a@", "a`", false},                              // just below 'A' and 'a'
        {"a[", "a{", false},                              // just above 'Z' and 'z'
        {"x_", "x\x7f", false},                           // '_' is not a capital
        {"\xc3\x81", "\xc3\xa1", false},                  // UTF-8 letters are not folded
        {"Button1", "Button10", false},
        {"abcdefgh", "abcdefgh\0"sv, false},              // the length counts, not only the bytes
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " / " + std::string(r.b));
        EXPECT_EQ(HashIgnoringCase(r.a) == HashIgnoringCase(r.b), r.same);
        EXPECT_EQ(SameText(r.a, r.b), r.same);
    }
}

// Random renames, removals, moves and insertions in owners below and far above the index
// threshold, checked against a scan of the owner's list: after each step the names it touched and
// a few others, every so often the whole pool. Names come from a small pool in mixed case, so that
// renames collide, fail and free names again, and the table's probe runs are broken up and closed
// by removals.
TEST(ComponentNameIndex, AgreesWithAScanThroughRandomChanges) {
    for (int count : {12, 40, 1000}) {
        SCOPED_TRACE(count);
        std::mt19937 random(20241213u + static_cast<unsigned>(count));
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const int pool = count + count / 2;
        auto poolName = [&](int i) { return (i % 3 == 0 ? "iTEM" : "Item") + std::to_string(i); };
        TComponent owner(nullptr);
        TComponent elsewhere(nullptr);
        for (int i = 0; i < count; ++i)
            (new TComponent(&owner))->SetName(poolName(i));

        auto check = [&](const std::string& name, int step) {
            ASSERT_EQ(owner.FindComponent(name), FindByScan(owner, name)) << name << " at step " << step;
        };
        for (int step = 0; step < 4 * count; ++step) {
            TComponent* c = owner.ComponentCount() ? owner.Components(pick(owner.ComponentCount())) : nullptr;
            const std::string before = c ? c->Name() : std::string();
            std::string touched;
            switch (pick(6)) {
            case 0:
            case 1: { // rename: may clash with a sibling (refused, nothing changes)
                if (!c) break;
                touched = poolName(pick(pool));
                TComponent* holder = FindByScan(owner, touched);
                if (holder && holder != c) {
                    EXPECT_THROW(c->SetName(touched), EComponentError);
                    EXPECT_EQ(c->Name(), before);
                } else {
                    c->SetName(touched);
                }
                break;
            }
            case 2: // unnamed components are never found
                if (c) c->SetName("");
                break;
            case 3:
                delete c;
                break;
            case 4: // moved to another owner, and back when its name is still free
                if (!c) break;
                elsewhere.InsertComponent(c);
                if (!FindByScan(owner, c->Name())) owner.InsertComponent(c);
                break;
            case 5: {
                auto* fresh = new TComponent(&owner);
                touched = poolName(pick(pool));
                if (!FindByScan(owner, touched)) fresh->SetName(touched);
                break;
            }
            }
            for (const std::string& name : {before, touched, poolName(pick(pool)), poolName(pick(pool))})
                check(name, step);
            if (step % 250 == 0 || step + 1 == 4 * count)
                for (int i = 0; i < pool; ++i)
                    check(poolName(i), step);
        }
        for (int i = 0; i < elsewhere.ComponentCount(); ++i) {
            TComponent* c = elsewhere.Components(i);
            EXPECT_EQ(elsewhere.FindComponent(c->Name()), c->Name().empty() ? nullptr : c);
        }
    }
}

// An owner that allows a shared name still finds the one left when the other goes or is renamed.
TEST(ComponentNameIndex, SharedNamesOutliveEachOther) {
    enum class Change { Free, Rename, Unname, Move };
    for (Change change : {Change::Free, Change::Rename, Change::Unname, Change::Move}) {
        SCOPED_TRACE(static_cast<int>(change));
        TLenientOwner owner(nullptr);
        TComponent elsewhere(nullptr);
        for (int i = 0; i < 50; ++i) // above the index threshold
            (new TComponent(&owner))->SetName("Filler" + std::to_string(i));
        auto* first = new TComponent(&owner);
        first->SetName("Twin");
        auto* second = new TComponent(&owner);
        second->SetName("TWIN");
        ASSERT_NE(owner.FindComponent("twin"), nullptr);
        switch (change) {
        case Change::Free:
            delete first;
            break;
        case Change::Rename:
            first->SetName("Other");
            break;
        case Change::Unname:
            first->SetName("");
            break;
        case Change::Move:
            elsewhere.InsertComponent(first);
            break;
        }
        EXPECT_EQ(owner.FindComponent("Twin"), second);
    }
}

// An owner destroying its components drops the index at once; a lookup from a notification
// meanwhile sees exactly the components still there.
TEST(ComponentNameIndex, LookupsWhileAnOwnerDestroysItsComponents) {
    TComponent owner(nullptr);
    TLookups lookups;
    auto* watcher = new TLookingWatcher(&owner, lookups); // first in, so destroyed last
    watcher->SetName("Watcher");
    for (int i = 0; i < 60; ++i) {
        auto* c = new TComponent(&owner);
        c->SetName("Comp" + std::to_string(i));
        c->FreeNotification(watcher);
    }
    ASSERT_EQ(owner.FindComponent("comp59"), owner.Components(60)); // the index is built
    owner.DestroyComponents();
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(lookups.told, 60);
    EXPECT_EQ(lookups.goneStillFound, 0);
    EXPECT_EQ(lookups.selfMissing, 0);
}
