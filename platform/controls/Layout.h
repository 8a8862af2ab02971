// Layout rules a control keeps besides Align: the sides of its parent it is anchored to (Anchors)
// and the limits of its size (Constraints). TControl holds both; the rules themselves live in
// Layout.cpp.
//
// Anchors: a control keeps its distance to each side of its parent's client area it is anchored
// to when the parent is resized. Anchored left and right it grows and shrinks with the parent;
// anchored right only it moves with the right side; anchored to neither side it keeps its centre
// at the same proportion of the parent's width (likewise top and bottom). The distances are taken
// whenever the control is placed by anything but this rule (SetBounds, its parent changing, the
// end of loading), against the parent's client size at that moment.
//
// Constraints: MinWidth, MinHeight, MaxWidth, MaxHeight (0 = no limit) bound every size SetBounds
// accepts, a form's outer size included; changing them applies them at once.
#pragma once

#include "core/Events.h"
#include "core/Persistent.h"
#include "core/Set.h"
#include "core/TypeInfo.h"

namespace vcl {

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
VCL_ENUM_TYPE(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = TSet<TAnchorKind>;

class TSizeConstraints : public TPersistent {
    VCL_CLASS(TSizeConstraints, TPersistent)
public:
    TSizeConstraints() = default;
    void Assign(TPersistent* Source) override;

    // Setting a maximum below the minimum lowers the minimum to it, and a minimum above the
    // maximum raises the maximum, so the limits never contradict each other. A negative value
    // raises EConvertError.
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int value);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int value);
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int value);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int value);

    // Scales every limit by M / D (once, then OnChange).
    void Scale(int M, int D);
    // Bounds a size by the limits.
    void Constrain(int& width, int& height) const;
    bool Empty() const { return !maxHeight_ && !maxWidth_ && !minHeight_ && !minWidth_; }

    TNotifyEvent OnChange;

private:
    void Change();
    int maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;
};

// The new position of one axis of an anchored control. near/far: anchored to the left (top) and
// right (bottom) side; rule: what was kept when the control was last placed (its size when
// anchored to both sides, its left edge when anchored to the far side only, its centre when
// anchored to neither); original: the parent's client size then; parent: its client size now.
// pos and size hold the control's current ones and receive the new ones.
void AnchorAxis(bool nearSide, bool farSide, int rule, int original, int parent, int& pos, int& size);
// The rule AnchorAxis keeps for a control at pos with size.
int AnchorRule(bool nearSide, bool farSide, int pos, int size);

} // namespace vcl
