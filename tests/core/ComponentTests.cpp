/*
 * Checks components, runtime classes, string lists and streams. Covered are owner-driven
 * destruction, free notifications and owner-wide removal broadcasts, name validation, the
 * designing state, class registry lookup and creation, and checked As casts. Also covered are
 * sorted string lists with duplicates, line-break splitting, ASCII case functions and
 * memory-stream reads. TWatcher logs each notification as "+" or "-" followed by the component's
 * name. It clears its target when told of that target's removal, so a test can see whether it
 * heard.
 */
#include <gtest/gtest.h>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

// Records every notification it receives.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        // A null component is logged as "?"; an unnamed one gives just the sign.
        log.push_back((op == opInsert ? "+" : "-") + (c ? c->Name() : std::string("?")));
        if (op == opRemove && c == target) target = nullptr;
    }
    std::vector<std::string> log;
    TComponent* target = nullptr;
};

TEST(Component, OwnerDestroysOwnedComponentsAndNotifiesFreeNotifiers) {
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    a->SetName("A");
    auto* b = new TComponent(owner);
    b->SetName("B");
    TWatcher watcher(nullptr);
    watcher.target = b;
    b->FreeNotification(&watcher);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("b"), b);
    // Deleting the owner frees a and b. The unowned watcher hears only of b, through its free
    // notification, so the log is exactly "-B".
    delete owner;
    EXPECT_EQ(watcher.target, nullptr);
    EXPECT_EQ(watcher.log, std::vector<std::string>{"-B"});
}

TEST(Component, RemovalBroadcastsThroughTheOwnerTree) {
    TWatcher owner(nullptr);
    auto* sibling = new TWatcher(&owner);
    sibling->SetName("Sibling");
    auto* doomed = new TComponent(&owner);
    doomed->SetName("Doomed");
    sibling->target = doomed;
    // The sibling, owned by the same owner, clears its target, so the removal reaches siblings
    // through the owner. The owner logs two unnamed insertions, then "-Doomed".
    delete doomed;
    EXPECT_EQ(sibling->target, nullptr);
    // Insertions are announced before the new components get their names.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"+", "+", "-Doomed"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Component, FreeNotificationIsForgottenByBothSides) {
    TWatcher watcher(nullptr);
    {
        TComponent other(nullptr);
        other.SetName("Other");
        other.FreeNotification(&watcher);
        // With the request withdrawn, the watcher is told nothing when other goes out of scope.
        other.RemoveFreeNotification(&watcher);
    }
    EXPECT_TRUE(watcher.log.empty());
    // The watcher going first must not leave a dangling entry in the other's list.
    auto* w = new TWatcher(nullptr);
    TComponent other(nullptr);
    other.FreeNotification(w);
    // When other is destroyed at the end of the test it must not call the already deleted watcher.
    delete w;
}

TEST(Component, NamesAreValidatedAndUniqueWithinTheOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Button1");
    auto* b = new TComponent(&owner);
    // Duplicates are refused case-insensitively. A leading digit and an embedded space are refused
    // too, while a leading underscore is accepted.
    EXPECT_THROW(b->SetName("button1"), EComponentError);
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    EXPECT_THROW(b->SetName("a b"), EComponentError);
    b->SetName("_ok2");
    EXPECT_EQ(b->Name(), "_ok2");
    a->SetName("BUTTON1"); // renaming to a different case of its own name is allowed
    EXPECT_EQ(owner.FindComponent("button1"), a);
}

TEST(Component, DesigningReachesOwnedComponentsAndLaterInsertions) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    // Designing reaches already owned components, later insertions inherit it, and switching it
    // off clears it again.
    SetDesigning(&owner, true);
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    auto* b = new TComponent(&owner);
    EXPECT_TRUE(b->Designing());
    SetDesigning(&owner, false);
    EXPECT_FALSE(a->Designing());
}

TEST(ClassRegistry, FindsRegisteredClassesAndRejectsUnknownNames) {
    // Lookup is case-insensitive. GetClass answers null where FindClass throws. Creating through
    // TStringList's class info throws EInvalidOperation.
    EXPECT_EQ(FindClass("tcomponent"), &TComponent::StaticClassInfo());
    EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);
    EXPECT_THROW(FindClass("TNoSuchThing"), EClassNotFound);
    std::unique_ptr<TComponent> c(FindClass("TComponent")->Create(nullptr));
    EXPECT_EQ(c->ClassName(), "TComponent");
    EXPECT_THROW(FindClass("TStringList")->Create(nullptr), EInvalidOperation);
}

TEST(Object, AsCastThrowsOnTheWrongClass) {
    TStringList list;
    TObject* obj = &list;
    EXPECT_EQ(As<TStrings>(obj), &list);
    // A wrong class throws EInvalidCast, while a null pointer passes through as null.
    EXPECT_THROW(As<TComponent>(obj), EInvalidCast);
    EXPECT_EQ(As<TComponent>(static_cast<TObject*>(nullptr)), nullptr);
    EXPECT_TRUE(list.InheritsFrom(&TPersistent::StaticClassInfo()));
    EXPECT_FALSE(list.InheritsFrom(&TComponent::StaticClassInfo()));
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple"}) list.Add(s);
    EXPECT_EQ(list.Count(), 3); // dupIgnore: "apple" matches "Apple"
    EXPECT_EQ(list.Text(), "Apple\nfig\npear\n");
    EXPECT_EQ(list.IndexOf("FIG"), 1);
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.Get(3), EStringListError);
    // Three changes means one per accepted Add. Neither SetSorted on the empty list, the ignored
    // duplicate, nor the throwing calls fire OnChange.
    EXPECT_EQ(changes, 3);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("PEAR"), EStringListError);
}

TEST(StringList, TextSplitsEveryLineBreakKind) {
    TStringList list;
    // "\r\n", "\r" and "\n" each end a line, giving a, b, c, an empty line and d: five lines.
    list.SetText("a\r\nb\rc\n\nd");
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[4], "d");
    TStringList copy;
    copy.Assign(&list);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

TEST(Strings, AsciiCaseFunctionsTouchOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("abc-\xC3\xA9z"), "ABC-\xC3\xA9Z");
    EXPECT_EQ(CompareText("ABC", "abd") < 0, true);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
}

TEST(Stream, MemoryStreamReadsWritesAndRefusesShortReads) {
    TMemoryStream s;
    s.WriteBuffer("hello", 5);
    s.SetPosition(1);
    char buf[4] = {};
    s.ReadBuffer(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "ello");
    // After four bytes from position 1 the position is at the end of the five, so even a one-byte
    // read is short and throws.
    EXPECT_THROW(s.ReadBuffer(buf, 1), EStreamError);
    EXPECT_THROW(TFileStream("/nonexistent-dir/x", fmOpenRead), EFOpenError);
}

} // namespace
